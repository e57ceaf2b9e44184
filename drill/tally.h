// A score of answers, and its share of right ones: the drill's tally of a run, which the report
// reads, and the learner's progress over days counts its answers in the same way.
#pragma once

#include <cstdint>

struct Tally {
  // 64 bits, so that a journal of any length counts without overflow; a drill's never pass 65535.
  std::int64_t correct = 0;
  std::int64_t wrong = 0;
  // The seconds of all answers together: the sum of any number of 32-bit times never overflows.
  std::int64_t total_seconds = 0;

  // Returns how many answers were counted, right or wrong.
  std::int64_t answered() const { return correct + wrong; }
};

// Records one more answer, right (`correct`) or wrong, that took `seconds`.
inline void record_answer(Tally& tally, bool correct, std::int32_t seconds) {
  tally.total_seconds += seconds;
  if (correct) {
    ++tally.correct;
  } else {
    ++tally.wrong;
  }
}

// Returns the percentage of `correct` out of `answered`, rounded down; 0 when nothing was
// answered. The drill's report and the learner's progress over days both show it.
inline std::int32_t percent_correct(std::int64_t correct, std::int64_t answered) {
  if (answered == 0) return 0;
  // In whole numbers this is the floor of the exact quotient, as the counts are never negative.
  return static_cast<std::int32_t>(correct * 100 / answered);
}
