#include "drill/drill.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drill/question.h"
#include "drill/random.h"
#include "drill/testing.h"
#include "tests/drill_texts.h"
#include "words/words.h"

namespace {

const std::string MENU(EXPECTED_MENU);
const std::string MENU_ERROR(EXPECTED_MENU_ERROR);

// How a drill in memory goes, besides its input and draws.
struct Setting {
  // The clock moves by the next of these milliseconds at every reading, and by 0 when they run
  // out.
  std::vector<std::int64_t> ticks = {};
  ColourMode colours = ColourMode::NONE;
  bool own_window = false;
  int questions = MAX_QUESTIONS;
  std::vector<Practice*> practices = {};
  std::span<const std::u16string_view> words = WORDS;
};

// One drill run in memory.
struct DrillRun {
  std::string output;
  std::string errors;
  DrillEnd end = DrillEnd::FINISHED;
  int seeded = 0;
  Tally tally;
};

// Runs a drill on the lines of `input`, drawing from `random`.
DrillRun run_on(LineSource& input, RandomSource& random, const Setting& setting = {}) {
  DrillRun run;
  MemoryConsole out(setting.words, setting.colours);
  std::FILE* errors = std::tmpfile();
  std::int64_t now = 1000000;
  std::size_t next_tick = 0;
  DrillIo io = test_drill_io(input, out.console, random, [&] {
    if (next_tick < setting.ticks.size()) now += setting.ticks[next_tick++];
    return now;
  });
  io.seed_random = [&run] { ++run.seeded; };
  io.errors = errors;
  io.own_window = setting.own_window;
  io.questions = setting.questions;
  io.practices = setting.practices;
  run.end = run_drill(io, run.tally);
  run.output = out.written();
  run.errors = stream_contents(errors);
  std::fclose(errors);
  return run;
}

DrillRun run_in_memory(const std::string& input, RandomSource& random,
                       const Setting& setting = {}) {
  TextInput text(input);
  return run_on(text.input, random, setting);
}

DrillRun run_in_memory(const std::string& input, std::vector<int> draws,
                       const Setting& setting = {}) {
  ScriptedDraws scripted(std::move(draws));
  return run_in_memory(input, scripted, setting);
}

// The colours as the drill's transcripts show them.
const std::string QUESTION_COLOUR = colour_in_stream(Colour::QUESTION);
const std::string RIGHT_COLOUR = colour_in_stream(Colour::RIGHT);
const std::string WRONG_COLOUR = colour_in_stream(Colour::WRONG);
const std::string DIM_COLOUR = colour_in_stream(Colour::DIM);
const std::string OWN_COLOUR = colour_in_stream(Colour::OWN);

// A coloured transcript after the menu: 3 * 7 answered right, 3 * 4 answered 13, and 3 * 1
// waiting, taking 2 and 5 seconds; from the draws and the input of THREE_QUESTIONS.
const std::vector<int> THREE_QUESTIONS = {5, 2, 6, 5, 2, 3, 5, 2, 0};
std::string three_questions(int first_seconds, int second_seconds) {
  return QUESTION_COLOUR + "3 * 7 = " + RIGHT_COLOUR + " правельно" + DIM_COLOUR + " (" +
         std::to_string(first_seconds) + " секунд)\n" + QUESTION_COLOUR +
         "3 * 4 = " + WRONG_COLOUR + " неправельно" + DIM_COLOUR + " (ответ 12) (" +
         std::to_string(second_seconds) + " секунд)\n" + QUESTION_COLOUR + "3 * 1 = " + DIM_COLOUR +
         "\n";
}

TEST(ChooseCategories, ShowsTheWholeMenuAgainAfterEveryValueOutside1To63) {
  const DrillRun run = run_in_memory("0\n64\n-5\nabc\n\n4294967300\n4294967359\n12\n", {5, 0, 0});
  std::string expected = MENU;
  for (int i = 0; i < 7; ++i) expected += MENU_ERROR + MENU;
  // 12 is accepted: SUB_10_100 is tested first and hits; then the input ends.
  expected += " 2 - 1 = \n";
  EXPECT_EQ(run.output, console_text(expected));
  EXPECT_EQ(run.end, DrillEnd::FINISHED);
  EXPECT_EQ(run.seeded, 1);
}

TEST(ChooseCategories, ReadsTheMaskFromTheStartOfTheLineOrAsCodesJoinedByPlus) {
  struct Case {
    const char* line;
    std::vector<int> draws;  // a question that only that mask can ask
    const char* question;
  };
  const Case cases[] = {
      {"   63\n", {5, 0, 0}, " 1 / 1 = "},
      {"63abc\n", {5, 0, 0}, " 1 / 1 = "},
      {"+7\n", {1, 5, 0, 0}, " 2 - 1 = "},  // 4 misses, 2 hits
      {"1", {5, 0, 0}, " 1 + 1 = "},        // a last line with no line feed
      // The menu's own example, 4+8: SUB_10_100 misses, ADD_10_100 hits.
      {"4+8\n", {1, 5, 0, 0}, " 10 + 10 = "},
      {" 1 + 32\n", {1, 5, 0, 0}, " 1 + 1 = "},  // DIVIDE misses, ADD_1_10 hits
      {"4+4\n", {5, 0, 0}, " 10 + 10 = "},       // 4 alone
  };
  for (const Case& c : cases) {
    const DrillRun run = run_in_memory(c.line, c.draws);
    EXPECT_EQ(run.output, console_text(MENU + c.question + "\n")) << c.line;
  }
}

TEST(ChooseCategories, EndsTheLineAndExitsAtTheEndOfInput) {
  for (const char* input : {"", "0\n"}) {
    const DrillRun run = run_in_memory(input, {});
    const std::string expected =
        std::string(input).empty() ? MENU + "\n" : MENU + MENU_ERROR + MENU + "\n";
    EXPECT_EQ(run.output, console_text(expected));
    EXPECT_EQ(run.end, DrillEnd::FINISHED);
    EXPECT_EQ(run.seeded, 0);
  }
}

TEST(RunDrill, JudgesTimesAndColoursEachAnswer) {
  // 3 * 7 answered right in 2.999 seconds, shown as the 2 whole seconds it took, then 3 * 4
  // answered 13 in 5 seconds.
  const DrillRun run = run_in_memory("16\n21\n13\n", THREE_QUESTIONS,
                                     {.ticks = {0, 2999, 0, 5000}, .colours = STREAM_COLOURS});
  // The menu in the console's own colours, and the console's own colours given back last.
  EXPECT_EQ(run.output, console_text(MENU + three_questions(2, 5) +
                                     expected_report(1, 1, 50, 7, 3) + OWN_COLOUR));
  EXPECT_EQ(run.tally.correct, 1);
  EXPECT_EQ(run.tally.wrong, 1);
  EXPECT_EQ(run.tally.total_seconds, 7);
}

TEST(RunDrill, ReadsAnswersAsNumbersWhateverSurroundsThem) {
  // Each question is 3 + 4; the answers read as 7, 7, 7, -7, 0, 0, 7.
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.insert(draws.end(), {5, 2, 3});
  const DrillRun run =
      run_in_memory("1\n 7\n7 apples\n+7\n-7\n\nseven\n" + std::string(100000, ' ') + "7\n", draws);
  EXPECT_EQ(run.tally.correct, 4);
  EXPECT_EQ(run.tally.wrong, 3);
}

// Answers every question of a run seeded with `seed` from a copy of its random source: right
// where `right(i)` holds for answer i, else off by one.
std::string answers_for(int mask, std::uint32_t seed, int count, bool (*right)(int)) {
  Random mirror;
  mirror.seed(seed);
  std::string input = std::to_string(mask) + "\n";
  for (int i = 0; i < count; ++i) {
    const Question q = make_question(mask, mirror);
    input += std::to_string(q.answer + (right(i) ? 0 : 1)) + "\n";
  }
  return input;
}

// A Random seeded with `seed` before the run: the run's own seeding is counted, not done.
Random seeded(std::uint32_t seed) {
  Random random;
  random.seed(seed);
  return random;
}

// Returns the reports in `output`, as the lines between a time suffix and the next question.
std::vector<std::string> reports_in(const std::string& output) {
  std::vector<std::string> reports;
  const std::string start = console_text(EXPECTED_REPORT[0]);
  for (std::size_t at = output.find(start); at != std::string::npos;
       at = output.find(start, at + 1)) {
    reports.push_back(output.substr(at, output.find("\n\n", at) + 2 - at));
  }
  return reports;
}

TEST(RunDrill, ReportsAfterEveryTenthAnswerAndTheLastThenCloses) {
  constexpr std::uint32_t SEED = 7;
  auto right = [](int i) { return i % 3 != 0; };
  std::vector<std::int64_t> ticks = {};  // answer i takes i % 4 seconds
  for (int i = 0; i < MAX_QUESTIONS; ++i) ticks.insert(ticks.end(), {0, i % 4 * 1000});
  Random random = seeded(SEED);
  const DrillRun run =
      run_in_memory(answers_for(63, SEED, MAX_QUESTIONS, right) + "\n", random, {.ticks = ticks});
  EXPECT_EQ(run.end, DrillEnd::FINISHED);
  EXPECT_EQ(run.tally.correct + run.tally.wrong, MAX_QUESTIONS);
  EXPECT_EQ(run.tally.wrong, 21845);

  const std::vector<std::string> reports = reports_in(run.output);
  ASSERT_EQ(reports.size(), MAX_QUESTIONS / 10 + 1);
  // The reports after answers 10, 20 and the last two, worked out by hand from the script.
  EXPECT_EQ(reports[0], console_text(expected_report(6, 4, 60, 13, 1)));
  EXPECT_EQ(reports[1], console_text(expected_report(13, 7, 65, 30, 1)));
  EXPECT_EQ(reports[reports.size() - 2], console_text(expected_report(43686, 21844, 66, 98293, 1)));
  EXPECT_EQ(reports.back(), console_text(expected_report(43690, 21845, 66, 98301, 1)));
  const std::string closing = console_text(EXPECTED_CLOSING);
  EXPECT_EQ(run.output.substr(run.output.size() - reports.back().size() - closing.size()),
            reports.back() + closing);
}

TEST(RunDrill, ReportsOnlyTheAnswersNoReportCoveredAtTheEndOfInput) {
  constexpr std::uint32_t SEED = 11;
  auto all_right = [](int) { return true; };

  // After 13 answers: the waiting question's line is ended, then a report of all 13.
  Random random = seeded(SEED);
  const DrillRun thirteen = run_in_memory(answers_for(1, SEED, 13, all_right), random);
  EXPECT_EQ(thirteen.end, DrillEnd::FINISHED);
  std::vector<std::string> reports = reports_in(thirteen.output);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports.back(), console_text(expected_report(13, 0, 100, 0, 0)));
  EXPECT_EQ(thirteen.output.substr(thirteen.output.size() - reports.back().size() - 3),
            "= \n" + reports.back());

  // After 20 answers the report of answer 20 covers them all: nothing is repeated.
  random = seeded(SEED);
  const DrillRun twenty = run_in_memory(answers_for(1, SEED, 20, all_right), random);
  EXPECT_EQ(twenty.end, DrillEnd::FINISHED);
  reports = reports_in(twenty.output);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports.back(), console_text(expected_report(20, 0, 100, 0, 0)));
  const std::string after_last =
      twenty.output.substr(twenty.output.rfind(reports.back()) + reports.back().size());
  EXPECT_EQ(after_last.find('\n'), after_last.size() - 1) << "only the question's line follows";
  EXPECT_EQ(after_last.substr(after_last.size() - 3), "= \n");
}

TEST(RunDrill, StopsReadingSoonOnceTheOutputFails) {
  // Whether the input ends in the menu, would keep the drill in it for ever, or starts a drill
  // of many answers: the run ends with its status as soon as a write has failed, long before the
  // input would end. Output is gathered in blocks, so a few lines may be read before the first
  // write and its failure.
  std::string menu_forever;
  std::string drill = "63\n";
  for (int i = 0; i < 20000; ++i) {
    menu_forever += "0\n";
    drill += "5\n";
  }
  for (const std::string& input : {std::string(), menu_forever, drill}) {
    TemporaryFile out("rb");
    ASSERT_NE(out.stream, nullptr);
    Console console({out.stream, false, ColourMode::NONE, TEST_CHARSET}, WORDS);
    TextInput lines(input);
    std::FILE* errors = std::tmpfile();
    Random random;
    DrillIo io = test_drill_io(lines.input, console, random);
    io.errors = errors;
    Tally tally;
    EXPECT_EQ(run_drill(io, tally), DrillEnd::OUTPUT_LOST) << input.size();
    EXPECT_LE(file_offset(lines.stream), 4096) << input.size();
    EXPECT_LT(tally.correct + tally.wrong, 200) << input.size();
    // One line, with the cause the console met.
    ASSERT_NE(console.output_error(), 0);
    EXPECT_EQ(stream_contents(errors),
              said({Trouble::OUTPUT_FAILED, {}, system_error(console.output_error())}));
    std::fclose(errors);
  }
}

TEST(RunDrill, EndsOnAFailedReadAsAtTheEndOfInputAndSaysWhy) {
  TemporaryFile unreadable("wb");
  ASSERT_NE(unreadable.stream, nullptr);
  Interrupts interrupts;
  Input input(unreadable.stream, interrupts);
  ScriptedDraws draws({});
  const DrillRun run = run_on(input, draws);
  EXPECT_EQ(run.end, DrillEnd::READ_FAILED);
  EXPECT_EQ(run.output, console_text(MENU + "\n"));
  // One line, of the input and the cause that the file gave.
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
  const std::string input_failed = said({Trouble::INPUT_FAILED, {}, system_error(EIO)});
  const std::size_t cause = input_failed.rfind(": ");
  EXPECT_EQ(run.errors.substr(0, cause + 2), input_failed.substr(0, cause + 2)) << run.errors;
}

TEST(RunDrill, EndsAtAnInterruptionOrAFailedReadWithTheReportAndTheConsolesOwnColours) {
  const LineWait interrupted{WaitEnd::INTERRUPTED};
  const LineWait failed{WaitEnd::READ_FAILED, {}, EIO};
  const std::vector<LineWait> answers = {
      {WaitEnd::LINE, "16"}, {WaitEnd::LINE, "21"}, {WaitEnd::LINE, "13"}};
  struct Case {
    std::vector<LineWait> waits;
    DrillEnd end;
    std::string after_menu;  // what the drill writes after the menu
  };
  const Case cases[] = {
      // In the menu: its prompt line is ended.
      {{interrupted}, DrillEnd::INTERRUPTED, "\n"},
      {{failed}, DrillEnd::READ_FAILED, "\n"},
      // At a question: its line is ended, and the answers that no report has covered are
      // reported, as at the end of input.
      {{answers[0], answers[1], answers[2], interrupted},
       DrillEnd::INTERRUPTED,
       three_questions(0, 0) + expected_report(1, 1, 50, 0, 0) + OWN_COLOUR},
      {{answers[0], answers[1], answers[2], failed},
       DrillEnd::READ_FAILED,
       three_questions(0, 0) + expected_report(1, 1, 50, 0, 0) + OWN_COLOUR},
  };
  for (const Case& c : cases) {
    ScriptedLines lines(c.waits);
    ScriptedDraws draws(THREE_QUESTIONS);
    const DrillRun run = run_on(lines, draws, {.colours = STREAM_COLOURS});
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(run.output, console_text(MENU + c.after_menu));
    EXPECT_EQ(run.errors, c.end == DrillEnd::READ_FAILED
                              ? said({Trouble::INPUT_FAILED, {}, system_error(EIO)})
                              : "");
  }
}

TEST(RunDrill, AfterTheSuspendKeyShowsThePromptAgainAndTimesTheQuestionSinceItWasFirstShown) {
  // Stopped in the menu, then at a question; 2.5 seconds on the clock, which stands still while
  // the drill is stopped, between the question first shown and its answer.
  ScriptedLines lines(
      {{WaitEnd::RESUMED}, {WaitEnd::LINE, "16"}, {WaitEnd::RESUMED}, {WaitEnd::LINE, "21"}});
  ScriptedDraws draws({5, 2, 6, 5, 2, 3});
  // The clock is read when the question is first shown and when it is answered: showing it again
  // starts nothing anew.
  const DrillRun run = run_on(lines, draws, {.ticks = {0, 2500, 60000}, .colours = STREAM_COLOURS});
  EXPECT_EQ(run.end, DrillEnd::FINISHED);
  EXPECT_EQ(run.tally.total_seconds, 2);
  EXPECT_EQ(run.output,
            console_text(MENU + "\nВыберите сложность : " + QUESTION_COLOUR + "3 * 7 = " + "\n" +
                         "3 * 7 = " + RIGHT_COLOUR + " правельно" + DIM_COLOUR + " (2 секунд)\n" +
                         QUESTION_COLOUR + "3 * 4 = " + DIM_COLOUR + "\n" +
                         expected_report(1, 0, 100, 2, 2) + OWN_COLOUR));
}

TEST(RunDrill, InCorrectSpellingAsksTheSameAndMendsOnlyTheWords) {
  // Three answers, in 1, 2 and 21 seconds, 24 in all and 8 on average: the seconds take each form
  // of their noun.
  const Setting original = {.ticks = {0, 1000, 0, 2000, 0, 21000}, .questions = 3};
  Setting correct = original;
  correct.words = WORDS_CORRECTLY_SPELT;
  const std::string input = "16\n21\n13\n3\n";
  const DrillRun as_ever = run_in_memory(input, THREE_QUESTIONS, original);
  const DrillRun mended = run_in_memory(input, THREE_QUESTIONS, correct);
  EXPECT_EQ(mended.tally.total_seconds, 24);
  // Every slip of the original, and what it becomes; each is in the original's transcript.
  const std::pair<std::string, std::string> mends[] = {
      {"Cложность", "Сложность"},
      {" правельно (1 секунд)", " правильно (1 секунда)"},
      {" неправельно", " неправильно"},
      {"(2 секунд)", "(2 секунды)"},
      {" правельно (21 секунд)", " правильно (21 секунда)"},
      {"Правельных", "Правильных"},
      {"Неправельных", "Неправильных"},
      {"праельных", "правильных"},
      {"24 секунд.", "24 секунды."},
      {"8 секунды.", "8 секунд."},
  };
  std::string expected = as_ever.output;
  for (const auto& [slip, word] : mends) {
    const std::size_t at = expected.find(console_text(slip));
    ASSERT_NE(at, std::string::npos) << slip;
    expected.replace(at, console_text(slip).size(), console_text(word));
  }
  EXPECT_EQ(mended.output, expected);
}

TEST(AgreeingWords, TakeTheFormOfTheSecondsThatTheNumberAsksFor) {
  // The original's words are the same after every number; the mended ones agree with it.
  for (const std::int64_t seconds : {0, 1, 2, 4, 5, 11, 12, 21, 22, 25, 101, 111, 112}) {
    EXPECT_EQ(WORDS[agreeing(SECONDS_TAKEN_FORMS, seconds)], u" секунд)\n") << seconds;
    EXPECT_EQ(WORDS[agreeing(REPORT_AVERAGE_SECONDS_FORMS, seconds)], u" секунды.\n\n");
  }
  struct Case {
    std::int64_t seconds;
    std::u16string_view taken;
  };
  const Case cases[] = {{0, u" секунд)\n"},    {1, u" секунда)\n"},  {2, u" секунды)\n"},
                        {4, u" секунды)\n"},   {5, u" секунд)\n"},   {11, u" секунд)\n"},
                        {12, u" секунд)\n"},   {21, u" секунда)\n"}, {22, u" секунды)\n"},
                        {101, u" секунда)\n"}, {111, u" секунд)\n"}, {112, u" секунд)\n"}};
  for (const Case& c : cases) {
    EXPECT_EQ(WORDS_CORRECTLY_SPELT[agreeing(SECONDS_TAKEN_FORMS, c.seconds)], c.taken)
        << c.seconds;
  }
}

TEST(RunDrill, InAWindowOfItsOwnWaitsForALineAfterAnEarlyEnd) {
  // The input ends after one answer: the report, then the closing line.
  const DrillRun run = run_in_memory("16\n21\n", {5, 2, 6, 5, 2, 3}, {.own_window = true});
  EXPECT_EQ(run.end, DrillEnd::FINISHED);
  EXPECT_EQ(run.output,
            console_text(MENU + "3 * 7 = " + expected_verdict(true, 21, 0) + "3 * 4 = \n" +
                         expected_report(1, 0, 100, 0, 0) + std::string(EXPECTED_CLOSING)));
}

TEST(RunDrill, EndsAfterTheAnswersItWasGivenWithAReportAndTheClosingLine) {
  // Three answers of 3 * 7, 3 * 4 and 3 * 1: a report of them all, though three is no tenth
  // answer, then the closing line, which takes the next line; the lines after it are not read.
  const DrillRun run = run_in_memory("16\n21\n13\n3\n\n5\n5\n", THREE_QUESTIONS, {.questions = 3});
  EXPECT_EQ(run.end, DrillEnd::FINISHED);
  EXPECT_EQ(run.tally.answered(), 3);
  EXPECT_EQ(run.output,
            console_text(MENU + "3 * 7 = " + expected_verdict(true, 21, 0) +
                         "3 * 4 = " + expected_verdict(false, 12, 0) +
                         "3 * 1 = " + expected_verdict(true, 3, 0) +
                         expected_report(2, 1, 66, 0, 0) + std::string(EXPECTED_CLOSING)));
  // One answer: the same, after the first.
  const DrillRun one = run_in_memory("16\n20\n", THREE_QUESTIONS, {.questions = 1});
  EXPECT_EQ(one.output,
            console_text(MENU + "3 * 7 = " + expected_verdict(false, 21, 0) +
                         expected_report(0, 1, 0, 0, 0) + std::string(EXPECTED_CLOSING)));
}

// A practice that asks its scripted questions while they last, and notes what it hears.
class ScriptedPractice final : public Practice {
 public:
  explicit ScriptedPractice(std::vector<Question> questions) : questions_(std::move(questions)) {}

  std::optional<Question> next_question(int mask) override {
    masks.push_back(mask);
    if (next_ == questions_.size()) return std::nullopt;
    return questions_[next_++];
  }

  void judged(const JudgedAnswer& answer) override {
    heard.push_back(question_text(answer.question) + (answer.correct ? " right" : " wrong"));
  }

  std::vector<int> masks;          // the mask of every question it was asked for
  std::vector<std::string> heard;  // every answer it heard

 private:
  std::vector<Question> questions_;
  std::size_t next_ = 0;
};

TEST(RunDrill, AsksTheFirstPracticeThatChoosesAQuestionThenDrawsAndTellsEveryPracticeEachAnswer) {
  // The first practice chooses 7 * 8 and then nothing; the second 2 * 2 twice; then the plain
  // drill draws 3 * 7 (draws 5, 2, 6), and 6 * 6, which waits when the input ends. Both hear
  // every answer.
  ScriptedPractice first({{MULTIPLY, 7, 8, 56}});
  ScriptedPractice second({{MULTIPLY, 2, 2, 4}, {MULTIPLY, 2, 2, 4}});
  const DrillRun run =
      run_in_memory("16\n56\n4\n5\n21\n", {5, 2, 6, 5, 5, 5}, {.practices = {&first, &second}});
  EXPECT_EQ(run.output, console_text(MENU + "7 * 8 = " + expected_verdict(true, 56, 0) +
                                     "2 * 2 = " + expected_verdict(true, 4, 0) +
                                     "2 * 2 = " + expected_verdict(false, 4, 0) +
                                     "3 * 7 = " + expected_verdict(true, 21, 0) + "6 * 6 = \n" +
                                     expected_report(3, 1, 75, 0, 0)));
  const std::vector<std::string> heard = {"7 * 8 right", "2 * 2 right", "2 * 2 wrong",
                                          "3 * 7 right"};
  EXPECT_EQ(first.heard, heard);
  EXPECT_EQ(second.heard, heard);
  // Each is asked in turn for every question, with the mask chosen: the second only once the
  // first has chosen none.
  EXPECT_EQ(first.masks, (std::vector<int>{16, 16, 16, 16, 16}));
  EXPECT_EQ(second.masks, (std::vector<int>{16, 16, 16, 16}));
}

}  // namespace
