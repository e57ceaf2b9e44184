// The question generator: one random question of the categories the learner chose.
#pragma once

#include <cstdint>

#include "drill/random.h"

// The categories. Each code is one bit of a mask, and the learner chooses a mask as the sum of
// the wanted codes.
enum Category : int {
  ADD_1_10 = 1,
  SUB_1_10 = 2,
  ADD_10_100 = 4,
  SUB_10_100 = 8,
  MULTIPLY = 16,
  DIVIDE = 32,
};
constexpr int ALL_CATEGORIES = 63;

// The order in which a question tests the categories of its mask.
constexpr Category TEST_ORDER[] = {DIVIDE, MULTIPLY, SUB_10_100, ADD_10_100, SUB_1_10, ADD_1_10};

// One question: "first sign second = ", and the number that counts as the right answer.
struct Question {
  Category category;
  std::int32_t first;
  std::int32_t second;
  std::int32_t answer;
};

// Returns a random question of a category of `mask` (1..63), taking its draws from `random`.
//
// The category: the categories of the mask are tested in TEST_ORDER, over and over, one draw
// each, until a draw ends in the digit 5; that draw's category is chosen. So the categories tested
// earlier come up a little more often. Then two more draws give the question's two operands.
Question make_question(int mask, RandomSource& random);
