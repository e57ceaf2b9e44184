#include "drill/question.h"

#include <iterator>

#include "console/console.h"

namespace {

// A category and how its question shows its two numbers.
struct CategoryRule {
  int code;
  ConsoleFormat format;
};

// In the order the categories are tested.
constexpr CategoryRule RULES[] = {
    {DIVIDE, " %d / %d = "},     {MULTIPLY, "%d * %d = "},  {SUB_10_100, " %d - %d = "},
    {ADD_10_100, " %d + %d = "}, {SUB_1_10, " %d - %d = "}, {ADD_1_10, " %d + %d = "},
};

// Returns an operand of `category` made from the draw `r`: the remainder of r by the size of the
// operand's range, added to its lowest value. The divisors are constants in the code, so that
// the remainders cost a multiplication rather than a division.
std::int32_t operand(int category, int r) {
  switch (category) {
    case SUB_10_100:
      return r % 99 + 1;  // 1..99
    case ADD_10_100:
      return r % 89 + 10;  // 10..98
    default:
      return r % 9 + 1;  // 1..9
  }
}

// Returns the first number a question shows: the minuend or dividend where `first` is the answer.
std::int32_t first_shown(const Question& q) {
  switch (q.category) {
    case SUB_1_10:
    case SUB_10_100:
      return q.first + q.second;
    case DIVIDE:
      return q.first * q.second;
    default:
      return q.first;
  }
}

// Chooses a category of `mask` and draws its operands from `next`.
template <typename NextDraw>
Question draw_question(int mask, NextDraw next, const CategoryRule*& chosen) {
  // The categories of the mask, in the order they are tested. Without any of them there would be
  // nothing to test, for ever; the menu lets no such mask through, and here it counts as all.
  const CategoryRule* tested[std::size(RULES)];
  int count = 0;
  for (const CategoryRule& rule : RULES) {
    if ((mask & rule.code) != 0) tested[count++] = &rule;
  }
  if (count == 0) {
    for (const CategoryRule& rule : RULES) tested[count++] = &rule;
  }
  // Each test takes the next draw, for the categories in turn, until a draw ends in the digit 5.
  int place = 0;
  while (next() % 10 != 5) {
    if (++place == count) place = 0;
  }
  chosen = tested[place];
  Question question{chosen->code, 0, 0};
  question.first = operand(chosen->code, next());
  question.second = operand(chosen->code, next());
  return question;
}

}  // namespace

Question make_question(int mask, const Draw& draw, std::FILE* out) {
  // The drill's own generator is called directly, a dozen times a question; a stand-in through
  // its function.
  const CategoryRule* chosen = nullptr;
  const Question question =
      draw.random != nullptr
          ? draw_question(
                mask, [random = draw.random] { return next_draw(*random); }, chosen)
          : draw_question(mask, draw.stand_in, chosen);
  print_console_number(out, chosen->format, first_shown(question), question.second);
  return question;
}

std::int32_t expected_answer(const Question& question) {
  switch (question.category) {
    case ADD_1_10:
    case ADD_10_100:
      return question.first + question.second;
    case MULTIPLY:
      return question.first * question.second;
    default:  // SUB_1_10, SUB_10_100, DIVIDE
      return question.first;
  }
}
