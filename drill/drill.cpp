// The category menu and the question loop.
//
// Choices made on purpose, where a plainer drill would hang, loop or misjudge:
// - The end of input is a way to stop, never a loop: in the menu it ends the prompt line, in the
//   drill it ends the waiting question's line and reports the answers that no report has covered
//   yet. A last line without a line feed is still an answer.
// - A read that fails, Ctrl+C and the other signals that end a program end the drill the same
//   way, with the report; a failed read then says why on standard error.
// - The console gets its own colours back at every end, and before the suspend key stops the
//   drill; when the drill goes on, the waiting question is shown again. Its seconds are those it
//   was on the screen before and after: time spent stopped is no time spent answering.
// - A line of any length is one menu attempt or one answer; it is never split.
// - Numbers beyond the 32-bit range saturate instead of wrapping, so "4294967300" is no 4.
// - The menu takes codes joined by "+", as its own example "4+8" shows, as their sum.
// - Seconds come from a monotonic clock, so a clock set back never makes them negative. They are
//   the whole seconds that the answer took, measured to the millisecond.
// - Output that cannot be written ends the run: with SIGPIPE ignored, a closed pipe would
//   otherwise leave the drill reading and judging answers that nobody sees, possibly forever in
//   the menu. Buffered output fails only when a block is passed on, so the check comes before
//   every wait for a line, and the exit status says that output was lost.
#include "drill/drill.h"

#include <optional>
#include <string_view>

#include "drill/line_input.h"
#include "drill/question.h"
#include "drill/report.h"
#include "words/messages.h"
#include "words/words.h"

namespace {

// A drill under way: what it runs on, its tally, and the wait that ended it.
struct Run {
  const DrillIo& io;
  Tally& tally;
  // How the wait that ended the drill ended; LINE while no wait has.
  LineWait ended = {WaitEnd::LINE};
};

// Waits for the learner's next line and puts it in `line`. When the drill goes on after the
// suspend key stopped it, `show_prompt` shows the waiting prompt again, on a line of its own.
// Returns true with the line, or false when the wait ends the drill, as run.ended then says.
bool wait_for_line(Run& run, std::string_view& line, const std::function<void()>& show_prompt) {
  for (;;) {
    const LineWait wait = run.io.input.next_line(run.io.console);
    if (wait.end == WaitEnd::LINE) {
      line = wait.line;
      return true;
    }
    if (wait.end != WaitEnd::RESUMED) {
      run.ended = wait;
      return false;
    }
    run.io.console.print_text(LINE_END);
    show_prompt();
  }
}

// Writes the category menu: its title, a line for each category by code and one for all of
// them, the hint and the prompt.
void print_menu(Console& console) {
  console.print_text(MENU_TITLE);
  for (int code = 1; code <= ALL_CATEGORIES; code <<= 1) {
    console.print_number(MENU_CATEGORY, code);
    console.print_text(category_of(code)->name);
    console.print_text(LINE_END);
  }
  console.print_number(MENU_ALL, ALL_CATEGORIES);
  console.print_text(NAME_ALL);
  console.print_text(LINE_END);
  console.print_text(MENU_HINT);
  console.print_text(MENU_PROMPT);
}

// Shows the category menu until a line reads as a mask 1..63, which goes to `mask`. Returns
// true then, or false when the menu ended without a mask, after ending its prompt line.
bool choose_categories(Run& run, int& mask) {
  Console& console = run.io.console;
  for (;;) {
    print_menu(console);
    std::string_view line;
    if (!wait_for_line(run, line, [&console] { console.print_text(MENU_PROMPT); })) {
      console.print_text(LINE_END);
      return false;
    }
    mask = menu_choice(line);
    if (mask > 0 && mask <= ALL_CATEGORIES) return true;
    console.print_text(MENU_OUT_OF_RANGE);
    console.print_number(MENU_LIMIT, ALL_CATEGORIES);
  }
}

// Writes `question` in its colour, leaving the line open for the answer.
void print_question(Console& console, const Question& question) {
  console.set_colour(Colour::QUESTION);
  console.print_number(question_format(category_of(question.category)->form), question.first,
                       question.second);
}

// Writes the verdict on one answer and the seconds it took, leaving the colour at DIM.
void print_verdict(Console& console, bool correct, std::int32_t answer, std::int32_t seconds) {
  if (correct) {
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
  console.print_text(agreeing(SECONDS_TAKEN_FORMS, seconds));
}

// Returns the next question of `mask`: the first that a practice of the drill chooses, else the
// plain drill's draw.
Question next_question(const DrillIo& io, int mask) {
  for (Practice* practice : io.practices) {
    if (const std::optional<Question> chosen = practice->next_question(mask)) return *chosen;
  }
  return make_question(mask, io.tables, io.random);
}

// Writes what the practices have to say of a session with answers, after its last report; leaves
// the colour at DIM, as the report has it.
void print_closing_words(Run& run) {
  if (run.tally.answered() == 0) return;
  for (Practice* practice : run.io.practices) practice->print_closing_word(run.io.console);
  run.io.console.set_colour(Colour::DIM);
}

// Asks the questions of `mask` until io.questions answers, and returns true; or until the drill
// ends early, and returns false after ending the waiting question's line and reporting the
// answers that no report has covered.
bool ask_questions(Run& run, int mask) {
  const DrillIo& io = run.io;
  Console& console = io.console;
  Tally& tally = run.tally;
  for (;;) {
    const Question question = next_question(io, mask);
    print_question(console, question);
    // The clock stands still while the drill is stopped: a question shown again after the
    // suspend key has been on the screen since it was first shown.
    const std::int64_t shown_at = io.milliseconds();
    std::string_view line;
    const bool answered_line =
        wait_for_line(run, line, [&console, &question] { print_question(console, question); });
    const std::int64_t milliseconds = io.milliseconds() - shown_at;

    if (!answered_line) {
      console.set_colour(Colour::DIM);
      console.print_text(LINE_END);
      if (tally.answered() % REPORT_EVERY != 0) print_report(console, tally);
      print_closing_words(run);
      return false;
    }

    const std::int32_t given = answer_value(line);
    const JudgedAnswer answer{question, given, given == question.answer,
                              static_cast<std::int32_t>(milliseconds / 1000), milliseconds};
    record_answer(tally, answer.correct, answer.seconds);
    for (Practice* practice : io.practices) practice->judged(answer);
    print_verdict(console, answer.correct, question.answer, answer.seconds);

    if (tally.answered() % REPORT_EVERY == 0 || tally.answered() == io.questions) {
      print_report(console, tally);
    }
    if (tally.answered() == io.questions) {
      print_closing_words(run);
      return true;
    }
  }
}

// Shows the closing line and waits for one line of input. Returns true when a line or the end
// of input came, as after any closing line; false when the wait ended otherwise.
bool wait_at_closing_line(Run& run) {
  Console& console = run.io.console;
  console.print_text(CLOSING);
  std::string_view line;
  return wait_for_line(run, line, [&console] { console.print_text(CLOSING); }) ||
         run.ended.end == WaitEnd::END_OF_INPUT;
}

}  // namespace

DrillEnd run_drill(const DrillIo& io, Tally& tally) {
  Run run{io, tally};
  // Categories chosen before the drill leave the menu out.
  int mask = io.categories;
  bool closed = false;  // the closing line was shown after the last answer, and waited for
  if (mask != 0 || choose_categories(run, mask)) {
    io.seed_random();
    if (ask_questions(run, mask)) closed = wait_at_closing_line(run);
  }
  // In a window of its own, which closes with the drill, the last report stays on the screen
  // until the learner has read it.
  if (io.own_window && !closed && run.ended.end != WaitEnd::OUTPUT_LOST) {
    io.console.print_text(CLOSING);
    io.input.wait_for_enter(io.console);
  }
  io.console.give_back_colours();

  if (io.console.output_lost()) {
    say(io.errors, {Trouble::OUTPUT_FAILED, {}, system_error(io.console.output_error())});
  }
  if (run.ended.end == WaitEnd::READ_FAILED) {
    say(io.errors, {Trouble::INPUT_FAILED, {}, system_error(run.ended.error)});
  }
  if (run.ended.end == WaitEnd::INTERRUPTED) return DrillEnd::INTERRUPTED;
  if (run.ended.end == WaitEnd::READ_FAILED) return DrillEnd::READ_FAILED;
  if (io.console.output_lost()) return DrillEnd::OUTPUT_LOST;
  return DrillEnd::FINISHED;
}
