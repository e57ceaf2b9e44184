// The category menu and the question loop.
//
// Choices made on purpose, where a plainer drill would hang, loop or misjudge:
// - The end of input is a way to stop, never a loop: in the menu it ends the prompt line, in the
//   drill it ends the waiting question's line and reports the answers that no report has covered
//   yet; either way the exit status is 0. A last line without a line feed is still an answer.
// - A line of any length is one menu attempt or one answer; it is never split.
// - Numbers beyond the 32-bit range saturate instead of wrapping, so "4294967300" is no 4.
// - Seconds come from a monotonic clock, so a clock set back never makes them negative.
// - Output that cannot be written ends the run: with SIGPIPE ignored, a closed pipe would
//   otherwise leave the drill reading and judging answers that nobody sees, possibly forever in
//   the menu. Buffered output fails only when a block is flushed, so the check comes before every
//   read, and the exit status says that output was lost.
#include "drill/drill.h"

#include "drill/line_input.h"
#include "drill/question.h"
#include "drill/report.h"
#include "drill/words.h"

namespace {

// Writes the verdict on one answer and the seconds it took, leaving the colour at DIM.
void print_verdict(Console& console, bool right, std::int32_t answer, std::int32_t seconds) {
  if (right) {
    console.set_colour(Colour::RIGHT);
    console.print_text(VERDICT_RIGHT);
  } else {
    console.set_colour(Colour::WRONG);
    console.print_text(VERDICT_WRONG);
    console.set_colour(Colour::DIM);
    console.print_text(ANSWER_WAS);
    console.print_number(ANSWER_NUMBER, answer);
  }
  console.set_colour(Colour::DIM);
  console.print_number(SECONDS_NUMBER, seconds);
  console.print_text(SECONDS_TAKEN);
}

// Puts all that is written on the screen, then waits for the learner's next line. Once a write
// to the output has failed, reads nothing more and returns no line, as at the end of input.
LineValue wait_for_line(const DrillIo& io) {
  io.console.flush_before_input();
  if (io.console.output_lost()) return {false, 0};
  return read_line_value(io.input);
}

// Asks the questions of `mask` until MAX_QUESTIONS answers or the end of input.
// Returns true when all answers were given.
bool ask_questions(const DrillIo& io, int mask, Tally& tally) {
  Console& console = io.console;
  for (;;) {
    const Question question = make_question(mask, io.random);
    console.set_colour(Colour::QUESTION);
    console.print_number(question_format(question.category), question.first, question.second);
    const std::int64_t t0 = io.seconds();
    const LineValue line = wait_for_line(io);
    const std::int64_t t1 = io.seconds();

    if (!line.read) {
      // The end of input: end the waiting question's line, and report what no report covered.
      console.set_colour(Colour::DIM);
      console.print_text(LINE_END);
      if ((tally.correct + tally.wrong) % REPORT_EVERY != 0) print_report(console, tally);
      return false;
    }

    const auto seconds = static_cast<std::int32_t>(t1 - t0);
    const bool right = line.value == question.answer;
    record_answer(tally, right, seconds);
    print_verdict(console, right, question.answer, seconds);

    const std::int32_t answered = tally.correct + tally.wrong;
    if (answered % REPORT_EVERY == 0 || answered == MAX_QUESTIONS) print_report(console, tally);
    if (answered == MAX_QUESTIONS) return true;
  }
}

}  // namespace

int choose_categories(const DrillIo& io) {
  for (;;) {
    for (std::size_t word = MENU_TITLE; word <= MENU_PROMPT; ++word) io.console.print_text(word);
    const LineValue line = wait_for_line(io);
    if (!line.read) {
      io.console.print_text(LINE_END);
      return 0;
    }
    if (line.value > 0 && line.value <= ALL_CATEGORIES) return line.value;
    io.console.print_text(MENU_OUT_OF_RANGE);
    io.console.print_number(MENU_LIMIT, ALL_CATEGORIES);
  }
}

int run_drill(const DrillIo& io, Tally& tally) {
  const int mask = choose_categories(io);
  if (mask != 0) {
    io.seed_random();
    if (ask_questions(io, mask, tally)) {
      io.console.print_text(CLOSING);
      io.console.flush_before_input();
      if (!io.console.output_lost()) std::getc(io.input);
    }
  }
  // Everything is passed on before the status is decided, so a failure of the last block counts.
  io.console.flush();
  return io.console.output_lost() ? STATUS_OUTPUT_LOST : 0;
}
