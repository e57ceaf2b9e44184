#include "drill/question.h"

namespace {

Category choose_category(int mask, RandomSource& random) {
  // A mask without any category would test nothing, for ever; the menu lets none through, and
  // here it counts as all of them.
  if ((mask & ALL_CATEGORIES) == 0) mask = ALL_CATEGORIES;
  for (;;) {
    for (const Category category : TEST_ORDER) {
      if ((mask & category) != 0 && random.next_draw() % 10 == 5) return category;
    }
  }
}

// Returns an operand of a question of `category`, from the draw `r`. Every value of an
// operand's range is about equally likely.
std::int32_t operand(Category category, int r) {
  switch (category) {
    case ADD_1_10:
    case SUB_1_10:
    case MULTIPLY:
    case DIVIDE:
      return r % 9 + 1;  // 1..9
    case ADD_10_100:
      return r % 89 + 10;  // 10..98
    case SUB_10_100:
      return r % 99 + 1;  // 1..99
  }
  return 0;
}

}  // namespace

Question make_question(int mask, RandomSource& random) {
  const Category category = choose_category(mask, random);
  const std::int32_t a = operand(category, random.next_draw());
  const std::int32_t b = operand(category, random.next_draw());
  // A subtraction or a division draws its answer and its second number and shows the first
  // number made from them, so that every difference is positive and every division exact.
  switch (category) {
    case ADD_1_10:
    case ADD_10_100:
      return {category, a, b, a + b};
    case SUB_1_10:
    case SUB_10_100:
      return {category, a + b, b, a};
    case MULTIPLY:
      return {category, a, b, a * b};
    case DIVIDE:
      return {category, a * b, b, a};
  }
  return {category, a, b, 0};
}
