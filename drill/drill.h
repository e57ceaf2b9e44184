// The drill: the category menu and the question loop.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "console/console.h"
#include "drill/random.h"
#include "drill/tally.h"

// The drill ends after this many answers.
constexpr int MAX_QUESTIONS = 65535;
// A report follows every answer whose number is a multiple of this.
constexpr int REPORT_EVERY = 10;
// The exit status of a run whose output could not all be written, as when the reader of a pipe
// has gone away; the drill then stops instead of reading answers that nobody would see judged.
constexpr int STATUS_OUTPUT_LOST = 1;

// What a drill runs on; main passes the real ones, tests their own.
struct DrillIo {
  std::FILE* input;
  Console& console;
  RandomSource& random;
  std::function<void()> seed_random;      // called once, when the menu choice is accepted
  std::function<std::int64_t()> seconds;  // a monotonic clock in whole seconds
};

// Shows the category menu until a line reads as a mask 1..63 and returns it. Returns 0 when the
// input ends first, after ending the menu's prompt line, and 0 when the output has failed.
int choose_categories(const DrillIo& io);

// Runs a whole drill on `io`, recording into `tally` (which must be empty), and returns the exit
// status: 0 after the closing line and one character of input, and 0 at the end of input.
// Before every read of input it looks at the output: once a write has failed, it reads nothing
// more and returns STATUS_OUTPUT_LOST. It flushes the output before it returns.
int run_drill(const DrillIo& io, Tally& tally);
