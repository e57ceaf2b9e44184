// A category of questions: its code, and the row of the table of categories that tells everything
// about it (drill/category_table.h).
#pragma once

#include "words/words.h"

// The categories' codes. Each is one bit of a mask, and the learner chooses a mask as the sum of
// the wanted codes.
enum Category : int {
  ADD_1_10 = 1,
  SUB_1_10 = 2,
  ADD_10_100 = 4,
  SUB_10_100 = 8,
  MULTIPLY = 16,
  DIVIDE = 32,
};

// How a question is made from its two operands a and b.
enum class Form {
  ADDITION,        // shows a + b, and the answer is their sum
  SUBTRACTION,     // shows (a + b) - b: the answer a is drawn, so every difference is positive
  MULTIPLICATION,  // shows a * b, and the answer is their product
  DIVISION,        // shows (a * b) / b: the answer a is drawn, so every division is exact
};

// The rule of a category's operands: a draw r gives r % modulus + lowest, so that every value
// from lowest to lowest + modulus - 1 is about equally likely.
struct Operands {
  int modulus;
  int lowest;
};

// The operands of a category tracked fact by fact run from 1 to this.
constexpr int FACT_SIDE = 9;

// How practice over days keeps what the learner knows of a category.
enum class Tracking {
  // Fact by fact: each pair of operands a and b, from 1 to FACT_SIDE, has a state of its own,
  // drawn by its weight and shown on the map of facts.
  BY_FACT,
  // By its missed questions: too many to keep one by one, so only those missed at their latest
  // try are kept, and asked again.
  BY_MISSES,
};

// One row of the table of categories: everything about one category.
struct CategoryRow {
  Category code;
  Word name;  // in the menu and in the learner's progress
  Operands operands;
  Form form;
  Tracking tracking;
};
