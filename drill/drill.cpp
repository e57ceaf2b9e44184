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
#include "drill/report.h"

namespace {

constexpr const char16_t* MENU[] = {
    u"Cложность вопросов :\n",
    u" 1  = Сложение 1-10\n",
    u" 2  = Вычитание 1-10\n",
    u" 4  = Сложение 10-100\n",
    u" 8  = Вычитание 10-100\n",
    u" 16  = Умножение\n",
    u" 32  = Деление\n",
    u" 63 = Всё сразу\n",
    u"Можно группировать, например 4+8 = сложение и вычитание от 10 до 100\n",
    u"Выберите сложность : ",
};

// The number formats of the menu and the verdicts.
constexpr ConsoleFormat MENU_LIMIT_FORMAT = "%d\n";
constexpr ConsoleFormat EXPECTED_FORMAT = "%d)";
constexpr ConsoleFormat SECONDS_FORMAT = " (%d";

// Writes the verdict on one answer and the seconds it took, leaving the colour at COLOUR_DIM.
void print_verdict(const DrillIo& io, bool right, std::int32_t expected, std::int64_t seconds) {
  if (right) {
    set_console_colour(io.console, COLOUR_RIGHT);
    print_console_text(io.output, u" правельно");
  } else {
    set_console_colour(io.console, COLOUR_WRONG);
    print_console_text(io.output, u" неправельно");
    set_console_colour(io.console, COLOUR_DIM);
    print_console_text(io.output, u" (ответ ");
    print_console_number(io.output, EXPECTED_FORMAT, expected);
  }
  set_console_colour(io.console, COLOUR_DIM);
  print_console_number(io.output, SECONDS_FORMAT, seconds);
  print_console_text(io.output, u" секунд)\n");
}

// Returns true once a write to the output has failed.
bool output_lost(const DrillIo& io) { return std::ferror(io.output) != 0; }

// Puts all that is written on the screen, then waits for the learner's next line. Once a write
// to the output has failed, reads nothing more and returns no line, as at the end of input.
LineValue wait_for_line(const DrillIo& io) {
  flush_console_before_input();
  if (output_lost(io)) return {false, 0};
  return read_line_value(io.input);
}

// Asks the questions of `mask` until MAX_QUESTIONS answers or the end of input.
// Returns true when all answers were given.
bool ask_questions(const DrillIo& io, int mask, Tally& tally);

}  // namespace

void record_answer(Tally& tally, bool right, std::int32_t seconds) {
  // The time is stored before either count moves, at the index of the answers before this one.
  tally.response_times[tally.correct + tally.wrong] = seconds;
  tally.total_seconds += seconds;
  if (right) {
    ++tally.correct;
  } else {
    ++tally.wrong;
  }
}

int choose_categories(const DrillIo& io) {
  for (;;) {
    for (const char16_t* text : MENU) print_console_text(io.output, text);
    const LineValue line = wait_for_line(io);
    if (!line.read) {
      print_console_text(io.output, u"\n");
      return 0;
    }
    if (line.value > 0 && line.value <= ALL_CATEGORIES) return line.value;
    print_console_text(io.output, u"Выберите число от 1 до ");
    print_console_number(io.output, MENU_LIMIT_FORMAT, ALL_CATEGORIES);
  }
}

int run_drill(const DrillIo& io, Tally& tally) {
  const int mask = choose_categories(io);
  if (mask != 0) {
    io.seed_random();
    if (ask_questions(io, mask, tally)) {
      print_console_text(io.output, u"Всё! Конец! Нажмите ENTER для выхода\n\n");
      flush_console_before_input();
      if (!output_lost(io)) std::getc(io.input);
    }
  }
  // Everything is passed on before the status is decided, so a failure of the last block counts.
  flush_console_output();
  std::fflush(io.output);
  return output_lost(io) ? STATUS_OUTPUT_LOST : 0;
}

namespace {

bool ask_questions(const DrillIo& io, int mask, Tally& tally) {
  for (;;) {
    set_console_colour(io.console, COLOUR_QUESTION);
    const Question question = make_question(mask, io.draw, io.output);
    const std::int64_t t0 = io.seconds();
    const LineValue line = wait_for_line(io);
    const std::int64_t t1 = io.seconds();
    const std::int32_t answered = tally.correct + tally.wrong;

    if (!line.read) {
      set_console_colour(io.console, COLOUR_DIM);
      print_console_text(io.output, u"\n");
      if (answered % REPORT_EVERY != 0) print_report(io.output, tally);
      return false;
    }

    const auto seconds = static_cast<std::int32_t>(t1 - t0);
    const std::int32_t expected = expected_answer(question);
    const bool right = line.value == expected;
    record_answer(tally, right, seconds);
    print_verdict(io, right, expected, seconds);

    const std::int32_t done = answered + 1;
    if (done % REPORT_EVERY == 0 || done == MAX_QUESTIONS) print_report(io.output, tally);
    if (done == MAX_QUESTIONS) return true;
  }
}

}  // namespace
