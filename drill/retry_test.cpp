#include "drill/retry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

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

}  // namespace
