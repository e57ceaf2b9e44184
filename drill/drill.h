// The drill: the category menu and the question loop.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "console/console.h"
#include "drill/line_input.h"
#include "drill/random.h"
#include "drill/tally.h"

// The drill ends after this many answers.
constexpr int MAX_QUESTIONS = 65535;
// A report follows every answer whose number is a multiple of this.
constexpr int REPORT_EVERY = 10;
// The exit status of a run whose input could not be read, or whose output could not all be
// written, as when the reader of a pipe has gone away.
constexpr int STATUS_FAILED = 1;
// What run_drill returns when an interruption ended the drill: the program is then to end as
// the interruption asks (end_by_interrupt).
constexpr int STATUS_INTERRUPTED = -1;

// What a drill runs on; main passes the real ones, tests their own.
struct DrillIo {
  std::FILE* input;
  Console& console;
  RandomSource& random;
  std::function<void()> seed_random;      // called once, when the menu choice is accepted
  std::function<std::int64_t()> seconds;  // a monotonic clock in whole seconds
  std::FILE* errors = stderr;             // takes a line on a failed read or write
  // The interruptions that came (take_interrupt), and what stops the drill on the suspend key.
  std::function<Interrupt()> take_interrupt = [] { return Interrupt::NONE; };
  std::function<void()> suspend = [] {};
  // Waits for the input before each character is read, where that needs doing (a terminal).
  WaitForInput wait_for_input = nullptr;
  // True when the drill's window closes with it: an early end then waits for Enter, so that
  // the last report can be read.
  bool own_window = false;
};

// Runs a whole drill on `io`, recording into `tally` (which must be empty), and returns the exit
// status: 0 after the closing line and one line of input, and 0 at the end of input, after a
// report of the answers that no report has covered. A read that fails, or output that cannot be
// written, ends it the same way, with a line on `io.errors` and STATUS_FAILED; once a write has
// failed, nothing more is read. An interruption ends it at once, the same way, with
// STATUS_INTERRUPTED. Whatever ends it, the console's own colours are given back last.
int run_drill(const DrillIo& io, Tally& tally);
