// The question generator: one random question of the categories the learner chose.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "drill/random.h"

// The category codes; a mask is the sum of the wanted ones.
constexpr int ADD_1_10 = 1;
constexpr int SUB_1_10 = 2;
constexpr int ADD_10_100 = 4;
constexpr int SUB_10_100 = 8;
constexpr int MULTIPLY = 16;
constexpr int DIVIDE = 32;
constexpr int ALL_CATEGORIES = 63;

// A source of pseudo-random draws, each in 0..32767: the drill's generator, or for a test any
// function that stands in for it.
struct Draw {
  Random* random = nullptr;       // draws from this generator when set
  std::function<int()> stand_in;  // otherwise from this function
};

// One question. For subtraction and division `first` is the answer and `second` the subtrahend
// or divisor; the question shows first + second or first * second before it.
struct Question {
  std::int32_t category;
  std::int32_t first;
  std::int32_t second;
};

// Picks a category of `mask` (1..63), draws its operands, writes the question to `out` without a
// line end and returns it. Categories are tested from DIVIDE down to ADD_1_10, one draw each, and
// the first draw ending in the digit 5 chooses; so categories tested earlier come up a little
// more often.
Question make_question(int mask, const Draw& draw, std::FILE* out);

// Returns the number that counts as the right answer to `question`.
std::int32_t expected_answer(const Question& question);
