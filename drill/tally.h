// The tally of a run's answers: written by the drill loop, read by the report.
#pragma once

#include <cstdint>

struct Tally {
  std::int32_t correct = 0;
  std::int32_t wrong = 0;
  // The seconds of all answers together, in 64 bits: the sum of any number of 32-bit times that a
  // run can hold never overflows.
  std::int64_t total_seconds = 0;
};

// Records one more answer, right or wrong, that took `seconds`.
inline void record_answer(Tally& tally, bool right, std::int32_t seconds) {
  tally.total_seconds += seconds;
  if (right) {
    ++tally.correct;
  } else {
    ++tally.wrong;
  }
}
