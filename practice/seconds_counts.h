// The whole seconds that answers took, counted for their median: exact, in memory that grows with
// the number of different times, not of answers.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The whole seconds that answers took, each time counted, for their median.
class SecondsCounts {
 public:
  // Counts one more answer of `seconds`.
  void add(std::int32_t seconds);

  // Returns the median of the seconds counted (at least one), in half seconds: 5 is 2.5 seconds.
  std::int64_t median_half_seconds() const;

 private:
  // How many answers took each number of seconds, by seconds: a few dozen at most, in practice.
  std::vector<std::pair<std::int32_t, std::int64_t>> counts_;
  std::int64_t answers_ = 0;
};
