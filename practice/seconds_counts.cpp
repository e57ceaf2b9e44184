#include "practice/seconds_counts.h"

#include <algorithm>

void SecondsCounts::add(std::int32_t seconds_taken) {
  const std::int32_t seconds = std::clamp(seconds_taken, 0, MEDIAN_SECONDS_MOST);
  ++answers_;
  const auto at = std::lower_bound(counts_.begin(), counts_.end(), seconds,
                                   [](const auto& count, std::int32_t s) { return count.first < s; });
  if (at != counts_.end() && at->first == seconds) {
    ++at->second;
  } else {
    counts_.insert(at, {seconds, 1});
  }
}

std::int64_t SecondsCounts::median_half_seconds() const {
  // The answers at places (n - 1) / 2 and n / 2 in the order of their seconds: one answer, or the
  // two around the middle.
  const std::int64_t low = (answers_ - 1) / 2;
  const std::int64_t high = answers_ / 2;
  std::int64_t half_seconds = 0;
  std::int64_t passed = 0;
  for (const auto& [seconds, count] : counts_) {
    if (low >= passed && low < passed + count) half_seconds += seconds;
    if (high >= passed && high < passed + count) half_seconds += seconds;
    passed += count;
  }
  return half_seconds;
}
