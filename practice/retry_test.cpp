#include "practice/retry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drill/testing.h"
#include "tests/drill_texts.h"
#include "words/words.h"

namespace {

// A practice that hears every judged answer, and keeps it.
struct HeardAnswers final : Practice {
  void judged(const JudgedAnswer& answer) override { answers.push_back(answer); }
  std::vector<JudgedAnswer> answers;
};

// The question told by `id`: its first number.
Question question_of(std::int32_t id) { return {ADD_10_100, id, 10, id + 10}; }

// Runs the drill's order of questions with a queue, one answer per character of `judged`: 'x'
// for a wrong answer, '.' for a right one. New questions are numbered 0, 1, 2, ... in the order
// they are asked; returns the numbers of the questions asked, place by place.
std::vector<std::int32_t> asked_in_order(std::string_view judged) {
  RetryQueue queue;
  std::int32_t next_new = 0;
  std::vector<std::int32_t> asked;
  for (std::size_t place = 0; place < judged.size(); ++place) {
    std::optional<Question> question = queue.take_due(static_cast<std::int64_t>(place));
    if (!question) question = question_of(next_new++);
    asked.push_back(question->first);
    if (judged[place] == 'x') queue.missed(*question, static_cast<std::int64_t>(place));
  }
  return asked;
}

TEST(RetryQueue, AsksAMissedQuestionAgainFourPlacesLaterUntilItIsAnsweredRight) {
  struct Case {
    const char* judged;
    std::vector<std::int32_t> asked;
  };
  const Case cases[] = {
      // Nothing missed: only new questions.
      {"........", {0, 1, 2, 3, 4, 5, 6, 7}},
      // Missed at 0, asked again at 4 and answered right: it does not come back.
      {"x.........", {0, 1, 2, 3, 0, 4, 5, 6, 7, 8}},
      // Missed at 5: again at 9.
      {".....x.....", {0, 1, 2, 3, 4, 5, 6, 7, 8, 5, 9}},
      // Two missed in a row come back in a row.
      {"xx........", {0, 1, 2, 3, 0, 1, 4, 5, 6, 7}},
      // Missed again at its repeat (4): once more at 8, then answered right.
      {"x...x.......", {0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9}},
      // Missed three times, at 0, 4 and 8.
      {"x...x...x.....", {0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10}},
      // Repeats of two questions interleave with new ones: 0 at 4 and 8, 2 at 6.
      {"x.x.x......", {0, 1, 2, 3, 0, 4, 2, 5, 0, 6, 7}},
      // Everything missed: the first four questions go round and no new one is asked.
      {"xxxxxxxxxxxx", {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},
      // Four missed, each answered right at its repeat.
      {"xxxx......", {0, 1, 2, 3, 0, 1, 2, 3, 4, 5}},
      // A miss at the last place asks nothing more.
      {"...x", {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asked_in_order(c.judged), c.asked) << c.judged;
  }
}

TEST(RetryQueue, PutsAMissAtTheNextFreePlaceAfterATakenOne) {
  // Misses reported as (question, place), in this order; then the question taken at each place
  // from 0 on, '.' where none is due.
  struct Case {
    std::vector<std::pair<char, std::int64_t>> misses;
    const char* taken;
  };
  const Case cases[] = {
      {{{'A', 0}}, "....A..."},
      // 1 + 4 = 5 is free: each at its own place, whatever the order of the reports.
      {{{'A', 5}, {'B', 1}}, ".....B...A.."},
      // 5 is A's: B goes to 6.
      {{{'A', 1}, {'B', 1}}, ".....AB..."},
      // 4 is B's and 5 is A's: C goes to 6.
      {{{'A', 1}, {'B', 0}, {'C', 0}}, "....BAC..."},
      // 7 is A's, 8 B's and 9 C's; D's 6 is free; E passes 8 and 9 for 10.
      {{{'A', 3}, {'B', 3}, {'C', 4}, {'D', 2}, {'E', 4}}, "......DABCE.."},
  };
  for (const Case& c : cases) {
    RetryQueue queue;
    std::string reports;
    for (const auto& [id, place] : c.misses) {
      queue.missed(question_of(id), place);
      reports += std::string(1, id) + "@" + std::to_string(place) + " ";
    }
    std::string taken;
    for (std::int64_t place = 0; place < static_cast<std::int64_t>(std::string(c.taken).size());
         ++place) {
      const std::optional<Question> question = queue.take_due(place);
      taken += question ? static_cast<char>(question->first) : '.';
    }
    EXPECT_EQ(taken, c.taken) << reports;
    EXPECT_EQ(queue.waiting(), 0u) << reports;
  }
}

TEST(RetryQueue, GivesTheWholeQuestionBackAndForgetsItOnceTaken) {
  RetryQueue queue;
  queue.missed({DIVIDE, 18, 9, 2}, 7);
  EXPECT_EQ(queue.waiting(), 1u);
  EXPECT_FALSE(queue.take_due(10)) << "not due before 11";
  const std::optional<Question> question = queue.take_due(11);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->category, DIVIDE);
  EXPECT_EQ(question->first, 18);
  EXPECT_EQ(question->second, 9);
  EXPECT_EQ(question->answer, 2);
  EXPECT_EQ(queue.waiting(), 0u);
  EXPECT_FALSE(queue.take_due(11)) << "taken once only";
}

TEST(RetryQueue, GivesQuestionsWhosePlaceWasPassedByEarliestFirst) {
  RetryQueue queue;
  queue.missed(question_of('B'), 2);  // due at 6
  queue.missed(question_of('A'), 1);  // due at 5
  std::string taken;
  for (const std::int64_t place : {9, 10, 11}) {
    const std::optional<Question> question = queue.take_due(place);
    taken += question ? static_cast<char>(question->first) : '.';
  }
  EXPECT_EQ(taken, "AB.");
}

TEST(RetryQueue, KeepsNoMoreThanFourWaitingHoweverLongTheRun) {
  // As many wait as the last four places missed, at most: one for each of them.
  struct Case {
    const char* name;
    bool (*wrong)(std::int64_t place);
    std::size_t most;
  };
  const Case cases[] = {
      {"every answer wrong", [](std::int64_t) { return true; }, 4},
      {"runs of seven wrong", [](std::int64_t place) { return place % 11 < 7; }, 4},
      {"two of three wrong", [](std::int64_t place) { return place % 3 != 0; }, 3},
      {"one of five wrong", [](std::int64_t place) { return place % 5 == 0; }, 1},
      {"none wrong", [](std::int64_t) { return false; }, 0},
  };
  for (const Case& c : cases) {
    RetryQueue queue;
    std::size_t most = 0;
    for (std::int64_t place = 0; place < 65535; ++place) {
      const std::optional<Question> question = queue.take_due(place);
      if (c.wrong(place)) queue.missed(question.value_or(question_of(0)), place);
      most = std::max(most, queue.waiting());
    }
    EXPECT_EQ(most, c.most) << c.name;
  }
}

TEST(RetriedQuestions, AskAMissedQuestionAgainAsTheFourthAfterItAndTakeNoDraws) {
  // Multiplication alone: each new question takes three draws, "5" to choose it and its two
  // operands. 3 * 7 is missed and comes back fourth after it; 2 * 2 too, answered right then;
  // 6 * 6 waits when the input ends.
  ScriptedDraws draws({5, 2, 6, 5, 2, 3, 5, 2, 0, 5, 1, 1, 5, 0, 0, 5, 8, 8, 5, 5, 5});
  TextInput input("16\n20\n12\n3\n5\n21\n1\n81\n4\n");
  MemoryConsole out(WORDS);
  RetriedQuestions retried;
  HeardAnswers heard;
  Practice* const practices[] = {&retried, &heard};
  DrillIo io = test_drill_io(input.input, out.console, draws);
  io.practices = practices;
  Tally tally;
  EXPECT_EQ(run_drill(io, tally), DrillEnd::FINISHED);
  EXPECT_EQ(draws.taken(), 21u) << "a question asked again took draws";
  EXPECT_EQ(out.written(),
            console_text(std::string(EXPECTED_MENU) + "3 * 7 = " + expected_verdict(false, 21, 0) + "3 * 4 = " +
                         expected_verdict(true, 12, 0) + "3 * 1 = " + expected_verdict(true, 3, 0) +
                         "2 * 2 = " + expected_verdict(false, 4, 0) + "3 * 7 = " +
                         expected_verdict(true, 21, 0) + "1 * 1 = " + expected_verdict(true, 1, 0) +
                         "9 * 9 = " + expected_verdict(true, 81, 0) +
                         "2 * 2 = " + expected_verdict(true, 4, 0) + "6 * 6 = \n" +
                         expected_report(6, 2, 75, 0, 0)));
  // Every answer as it was judged, the answers asked again among them.
  struct Kept {
    std::int32_t first, second, given;
    bool right;
  };
  const Kept expected[] = {{3, 7, 20, false}, {3, 4, 12, true}, {3, 1, 3, true},  {2, 2, 5, false},
                           {3, 7, 21, true},  {1, 1, 1, true},  {9, 9, 81, true}, {2, 2, 4, true}};
  const std::vector<JudgedAnswer>& kept = heard.answers;
  ASSERT_EQ(kept.size(), std::size(expected));
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].question.category, MULTIPLY) << i;
    EXPECT_EQ(kept[i].question.first, expected[i].first) << i;
    EXPECT_EQ(kept[i].question.second, expected[i].second) << i;
    EXPECT_EQ(kept[i].given, expected[i].given) << i;
    EXPECT_EQ(kept[i].correct, expected[i].right) << i;
    EXPECT_EQ(kept[i].seconds, 0) << i;
  }
}

}  // namespace
