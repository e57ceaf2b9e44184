// The statistics report shown after every tenth answer and at the end.
#pragma once

#include <cstdint>

#include "drill/tally.h"
#include "platform/console.h"

// The total and the average of the seconds that the answers so far took.
struct ResponseTimes {
  std::int64_t total;
  std::int64_t average;  // total / answers, truncated toward zero
};

// Returns the total and average time of the tally's answers; the tally holds at least one answer.
ResponseTimes sum_response_times(const Tally& tally);

// Writes the three report lines and an empty line for the tally's answers.
void print_report(Console& console, const Tally& tally);
