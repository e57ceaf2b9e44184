// The whole seconds that answers took, counted for their median: exact, from a count of the answers
// of each whole second, in memory that grows with the number of different times, not of answers.
//
// An answer of more than MEDIAN_SECONDS_MOST, the learner away from the drill, counts as that many
// seconds, so that the different times are bounded whatever a journal holds, and so are the
// memory and the time that counting them takes. A median is changed by it only when more than half
// of its answers took that long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The most seconds an answer counts as in a median: ten minutes.
constexpr std::int32_t MEDIAN_SECONDS_MOST = 600;

// The whole seconds that answers took, each time counted, for their median.
class SecondsCounts {
 public:
  // Counts one more answer of `seconds`, as 0 to MEDIAN_SECONDS_MOST seconds.
  void add(std::int32_t seconds);

  // Returns the median of the seconds counted (at least one), in half seconds: 5 is 2.5 seconds.
  std::int64_t median_half_seconds() const;

  // Returns how many different times were counted, at most MEDIAN_SECONDS_MOST + 1.
  std::size_t different_times() const { return counts_.size(); }

 private:
  // How many answers took each number of seconds, by seconds: a few dozen at most, in practice.
  std::vector<std::pair<std::int32_t, std::int64_t>> counts_;
  std::int64_t answers_ = 0;
};
