#include "drill/question.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drill/random.h"
#include "drill/test_draws.h"
#include "tests/test_streams.h"

namespace {

TEST(MakeQuestion, FollowsScriptedDraws) {
  struct Case {
    int mask;
    std::vector<int> draws;
    const char* printed;
    Question question;
    std::int32_t answer;
  };
  const Case cases[] = {
      // The first test, of DIVIDE, hits at once.
      {63, {15, 3, 7}, " 32 / 8 = ", {DIVIDE, 4, 8}, 4},
      // A whole pass misses; the second pass hits on its first test.
      {63, {0, 1, 2, 3, 4, 6, 25, 10, 17}, " 18 / 9 = ", {DIVIDE, 2, 9}, 2},
      // Only the set categories are tested, in turn: 4, 2, then 4 again.
      {6, {1, 2, 35, 88, 0}, " 98 + 10 = ", {ADD_10_100, 98, 10}, 108},
      // Multiplication alone has no leading blank.
      {16, {5, 2, 6}, "3 * 7 = ", {MULTIPLY, 3, 7}, 21},
      {8, {45, 98, 0}, " 100 - 1 = ", {SUB_10_100, 99, 1}, 99},
      {2, {5, 8, 8}, " 18 - 9 = ", {SUB_1_10, 9, 9}, 9},
      {1, {32765, 32767, 0}, " 8 + 1 = ", {ADD_1_10, 8, 1}, 9},
      // Bits above the six categories are ignored.
      {64 + 1, {5, 0, 0}, " 1 + 1 = ", {ADD_1_10, 1, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    auto used = std::make_shared<std::size_t>(0);
    std::FILE* out = std::tmpfile();
    const Question q = make_question(c.mask, scripted_draws(c.draws, used), out);
    EXPECT_EQ(stream_contents(out), c.printed);
    close_stream(out);
    EXPECT_EQ(q.category, c.question.category);
    EXPECT_EQ(q.first, c.question.first);
    EXPECT_EQ(q.second, c.question.second);
    EXPECT_EQ(expected_answer(q), c.answer);
    EXPECT_EQ(*used, c.draws.size()) << "every scripted draw is taken, and no more";
  }
}

TEST(MakeQuestion, TakesEachOperandAsTheRemainderOfItsDraw) {
  // Every draw 0..32767 as both operands, after a draw that chooses at once.
  struct Range {
    int category;
    int size, lowest;
  };
  const Range ranges[] = {{ADD_1_10, 9, 1},    {SUB_1_10, 9, 1}, {ADD_10_100, 89, 10},
                          {SUB_10_100, 99, 1}, {MULTIPLY, 9, 1}, {DIVIDE, 9, 1}};
  std::FILE* sink = std::tmpfile();
  for (const Range& r : ranges) {
    for (int value = 0; value <= 32767; ++value) {
      int taken = 0;
      const Draw draw{nullptr, [&taken, value] { return taken++ == 0 ? 5 : value; }};
      const Question q = make_question(r.category, draw, sink);
      ASSERT_EQ(q.first, value % r.size + r.lowest) << "category " << r.category << ", " << value;
      ASSERT_EQ(q.second, value % r.size + r.lowest) << "category " << r.category << ", " << value;
    }
  }
  close_stream(sink);
}

// Draws `count` questions of `mask` from a seeded generator, without printing them anywhere
// a test would read.
std::vector<Question> many_questions(int mask, int count) {
  Random random;
  seed_random(random, 20261215);
  const Draw draw{&random, {}};
  std::FILE* sink = std::tmpfile();
  std::vector<Question> questions;
  for (int i = 0; i < count; ++i) questions.push_back(make_question(mask, draw, sink));
  close_stream(sink);
  return questions;
}

TEST(MakeQuestion, TakesTheSameQuestionsFromTheGeneratorAsFromItsDrawsOneByOne) {
  // The generator is searched for its draws ending in 5 a block at a time; a stand-in handing
  // out the same draws one by one must give the same questions, for every mask.
  for (int mask = 0; mask <= 64 + 63; ++mask) {
    Random searched, stepped;
    seed_random(searched, 1000u + static_cast<std::uint32_t>(mask));
    seed_random(stepped, 1000u + static_cast<std::uint32_t>(mask));
    const Draw by_search{&searched, {}};
    const Draw one_by_one{nullptr, [&stepped] { return next_draw(stepped); }};
    std::FILE* searched_out = std::tmpfile();
    std::FILE* stepped_out = std::tmpfile();
    for (int i = 0; i < 2000; ++i) {
      const Question a = make_question(mask, by_search, searched_out);
      const Question b = make_question(mask, one_by_one, stepped_out);
      ASSERT_EQ(a.category, b.category) << "mask " << mask << ", question " << i;
      ASSERT_EQ(a.first, b.first) << "mask " << mask << ", question " << i;
      ASSERT_EQ(a.second, b.second) << "mask " << mask << ", question " << i;
    }
    EXPECT_EQ(stream_contents(searched_out), stream_contents(stepped_out)) << "mask " << mask;
    close_stream(searched_out);
    close_stream(stepped_out);
  }
}

TEST(MakeQuestion, FavoursCategoriesTestedEarlierByTheExpectedShares) {
  // One draw hits when it ends in 5: 3277 of the 32768 values.
  const double p = 3277.0 / 32768.0;
  constexpr int COUNT = 200000;
  for (int mask : {63, 12, 48, 21, 1}) {
    std::vector<int> set;
    for (int code : {DIVIDE, MULTIPLY, SUB_10_100, ADD_10_100, SUB_1_10, ADD_1_10}) {
      if (mask & code) set.push_back(code);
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

TEST(MakeQuestion, KeepsEachCategoryWithinItsRanges) {
  struct Range {
    int category;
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
    int first_low = 1 << 30, first_high = -first_low, second_low = first_low,
        second_high = -first_low, answer_low = first_low, answer_high = -first_low;
    for (const Question& q : many_questions(r.category, 50000)) {
      ASSERT_EQ(q.category, r.category);
      int first_shown = q.first;
      if (q.category == SUB_1_10 || q.category == SUB_10_100) first_shown = q.first + q.second;
      if (q.category == DIVIDE) first_shown = q.first * q.second;
      const int answer = expected_answer(q);
      // Subtraction and division come out positive and exact.
      if (q.category == DIVIDE) {
        ASSERT_EQ(first_shown / q.second, answer);
        ASSERT_EQ(first_shown % q.second, 0);
      }
      if (q.category == SUB_1_10 || q.category == SUB_10_100) {
        ASSERT_EQ(first_shown - q.second, answer);
      }
      first_low = std::min(first_low, first_shown);
      first_high = std::max(first_high, first_shown);
      second_low = std::min(second_low, q.second);
      second_high = std::max(second_high, q.second);
      answer_low = std::min(answer_low, answer);
      answer_high = std::max(answer_high, answer);
    }
    SCOPED_TRACE(r.category);
    EXPECT_EQ(first_low, r.first_low);
    EXPECT_EQ(first_high, r.first_high);
    EXPECT_EQ(second_low, r.second_low);
    EXPECT_EQ(second_high, r.second_high);
    EXPECT_EQ(answer_low, r.answer_low);
    EXPECT_EQ(answer_high, r.answer_high);
  }
}

}  // namespace
