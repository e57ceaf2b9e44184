#include "drill/question.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "drill/random.h"
#include "drill/testing.h"

namespace {

TEST(MakeQuestion, FollowsScriptedDraws) {
  struct Case {
    int mask;
    std::vector<int> draws;
    Question question;
  };
  const Case cases[] = {
      // The first test, of DIVIDE, hits at once: 4 * 8 is shown divided by 8.
      {63, {15, 3, 7}, {DIVIDE, 32, 8, 4}},
      // A whole pass misses; the second pass hits on its first test.
      {63, {0, 1, 2, 3, 4, 6, 25, 10, 17}, {DIVIDE, 18, 9, 2}},
      // Only the set categories are tested, in turn: 4, 2, then 4 again.
      {6, {1, 2, 35, 88, 0}, {ADD_10_100, 98, 10, 108}},
      {16, {5, 2, 6}, {MULTIPLY, 3, 7, 21}},
      {8, {45, 98, 0}, {SUB_10_100, 100, 1, 99}},
      {2, {5, 8, 8}, {SUB_1_10, 18, 9, 9}},
      {1, {32765, 32767, 0}, {ADD_1_10, 8, 1, 9}},
      // Bits above the six categories are ignored.
      {64 + 1, {5, 0, 0}, {ADD_1_10, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    ScriptedDraws draws(c.draws);
    const Question q = make_question(c.mask, draws);
    EXPECT_EQ(q.category, c.question.category);
    EXPECT_EQ(q.first, c.question.first);
    EXPECT_EQ(q.second, c.question.second);
    EXPECT_EQ(q.answer, c.question.answer);
    EXPECT_EQ(draws.taken(), c.draws.size()) << "every scripted draw is taken, and no more";
  }
}

// Returns `count` questions of `mask` from a seeded generator.
std::vector<Question> many_questions(int mask, int count) {
  Random random;
  random.seed(20261215);
  std::vector<Question> questions;
  for (int i = 0; i < count; ++i) questions.push_back(make_question(mask, random));
  return questions;
}

TEST(MakeQuestion, FavoursCategoriesTestedEarlierByTheExpectedShares) {
  // One draw hits when it ends in 5: 3277 of the 32768 values.
  const double p = 3277.0 / 32768.0;
  constexpr int COUNT = 200000;
  for (int mask : {63, 12, 48, 21, 1}) {
    std::vector<int> set;
    for (const CategoryRow& category : CATEGORIES) {
      if (mask & category.code) set.push_back(category.code);
    }
    std::map<int, int> seen;
    for (const Question& q : many_questions(mask, COUNT)) ++seen[q.category];
    const double all_miss = std::pow(1 - p, static_cast<double>(set.size()));
    int total = 0;
    for (std::size_t place = 0; place < set.size(); ++place) {
      const double expected = p * std::pow(1 - p, static_cast<double>(place)) / (1 - all_miss);
      EXPECT_NEAR(seen[set[place]] / double{COUNT}, expected, 0.005)
          << "mask " << mask << ", category " << set[place];
      total += seen[set[place]];
    }
    EXPECT_EQ(total, COUNT) << "mask " << mask << " asked a category it does not hold";
  }
}

TEST(MakeQuestion, KeepsEachCategoryWithinItsRangesAndItsAnswersExact) {
  struct Range {
    Category category;
    int first_low, first_high;    // first number shown
    int second_low, second_high;  // second number shown
    int answer_low, answer_high;
  };
  const Range ranges[] = {
      {ADD_1_10, 1, 9, 1, 9, 2, 18},         {SUB_1_10, 2, 18, 1, 9, 1, 9},
      {ADD_10_100, 10, 98, 10, 98, 20, 196}, {SUB_10_100, 2, 198, 1, 99, 1, 99},
      {MULTIPLY, 1, 9, 1, 9, 1, 81},         {DIVIDE, 1, 81, 1, 9, 1, 9},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(r.category);
    Range seen{r.category, 1 << 30, -(1 << 30), 1 << 30, -(1 << 30), 1 << 30, -(1 << 30)};
    for (const Question& q : many_questions(r.category, 50000)) {
      ASSERT_EQ(q.category, r.category);
      // The answer is what the numbers shown make.
      switch (q.category) {
        case ADD_1_10:
        case ADD_10_100:
          ASSERT_EQ(q.first + q.second, q.answer);
          break;
        case SUB_1_10:
        case SUB_10_100:
          ASSERT_EQ(q.first - q.second, q.answer);
          break;
        case MULTIPLY:
          ASSERT_EQ(q.first * q.second, q.answer);
          break;
        case DIVIDE:
          ASSERT_EQ(q.first % q.second, 0);
          ASSERT_EQ(q.first / q.second, q.answer);
          break;
      }
      seen.first_low = std::min(seen.first_low, q.first);
      seen.first_high = std::max(seen.first_high, q.first);
      seen.second_low = std::min(seen.second_low, q.second);
      seen.second_high = std::max(seen.second_high, q.second);
      seen.answer_low = std::min(seen.answer_low, q.answer);
      seen.answer_high = std::max(seen.answer_high, q.answer);
    }
    EXPECT_EQ(seen.first_low, r.first_low);
    EXPECT_EQ(seen.first_high, r.first_high);
    EXPECT_EQ(seen.second_low, r.second_low);
    EXPECT_EQ(seen.second_high, r.second_high);
    EXPECT_EQ(seen.answer_low, r.answer_low);
    EXPECT_EQ(seen.answer_high, r.answer_high);
  }
}

TEST(QuestionText, ShowsTheNumbersAroundTheSignWithoutPadding) {
  struct Case {
    Question question;
    const char* text;
  };
  const Case cases[] = {
      {{ADD_1_10, 3, 4, 7}, "3 + 4"},
      {{SUB_1_10, 12, 5, 7}, "12 - 5"},
      {{ADD_10_100, 98, 10, 108}, "98 + 10"},
      {{SUB_10_100, 100, 1, 99}, "100 - 1"},
      {{MULTIPLY, 7, 8, 56}, "7 * 8"},
      {{DIVIDE, 18, 9, 2}, "18 / 9"},
      {{DIVIDE, 0, 2147483647, 0}, "0 / 2147483647"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(question_text(c.question), c.text);
  }
}

}  // namespace
