// The drill: the category menu and the question loop.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>

#include "drill/question.h"
#include "drill/random.h"
#include "drill/tables.h"
#include "drill/tally.h"
#include "platform/console.h"
#include "platform/input.h"

// The drill ends after this many answers.
constexpr int MAX_QUESTIONS = 65535;
// A report follows every answer whose number is a multiple of this.
constexpr int REPORT_EVERY = 10;
// The exit status of a run whose input could not be read, or whose output could not all be
// written, as when the reader of a pipe has gone away.
constexpr int STATUS_FAILED = 1;

// An answer as it is judged.
struct JudgedAnswer {
  Question question;
  std::int32_t given;  // the number the learner's line read as
  bool correct;
  std::int32_t seconds;       // the whole seconds it took, as shown
  std::int64_t milliseconds;  // the time it took, as measured
};

// A practice over days, of which a drill is composed (--retry, --focus, the journal kept): where
// the next question comes from, and who hears each judged answer. A practice does either or
// both.
class Practice {
 public:
  virtual ~Practice() = default;

  // Returns the next question of the categories of `mask`, or nothing to leave the choice to the
  // practices after it, and to the plain drill's draw last.
  virtual std::optional<Question> next_question(int /*mask*/) { return std::nullopt; }

  // Hears every answer as it is judged, the answers of questions it did not choose too.
  virtual void judged(const JudgedAnswer& /*answer*/) {}

  // Writes what it has to say of the session on `console`, after the last report of a drill
  // with answers and before its closing line.
  virtual void print_closing_word(Console& /*console*/) {}
};

// What a drill runs on; main passes the real ones, tests their own.
struct DrillIo {
  LineSource& input;
  Console& console;
  RandomSource& random;
  std::function<void()> seed_random;  // called once, when the menu choice is accepted
  // A monotonic clock that stands still while the drill is stopped by the suspend key.
  std::function<std::int64_t()> milliseconds;
  std::FILE* errors = stderr;  // takes a line on a failed read or write
  // True when the drill's window closes with it: an early end then waits for Enter, so that
  // the last report can be read.
  bool own_window = false;
  // The drill ends after this many answers (--questions), 1 to MAX_QUESTIONS.
  int questions = MAX_QUESTIONS;
  // The categories chosen before the drill (--categories), 1 to ALL_CATEGORIES, and the menu is
  // not shown; 0 to show it.
  int categories = 0;
  // The tables that the multiplication table and exact division ask (--tables).
  Tables tables = ALL_TABLES;
  // The practices the drill is composed of, asked for each question in turn, and each told of
  // every judged answer in turn. With none, it is the plain drill.
  std::span<Practice* const> practices = {};
};

// How a drill ended.
enum class DrillEnd {
  FINISHED,     // after the closing line and a line of input, or at the end of input
  INTERRUPTED,  // by Ctrl+C or a signal that ends a program: the program is to end by it
  READ_FAILED,  // the input could not be read
  OUTPUT_LOST,  // what was written could not all reach its place
};

// Runs a whole drill on `io`, recording into `tally` (which must be empty), and says how it
// ended. After io.questions answers, a report and the closing line end it, as after
// MAX_QUESTIONS. The end of input ends it after a report of the answers that no report has covered,
// and so do an interruption, a read that fails and output that cannot be written; the last two then
// say why on `io.errors`. Once a write has failed, nothing more is read. Whatever ends it, the
// console's own colours are given back last.
DrillEnd run_drill(const DrillIo& io, Tally& tally);
