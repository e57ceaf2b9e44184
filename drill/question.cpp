#include "drill/question.h"

#include <bit>
#include <cstdint>
#include <iterator>

#include "console/console.h"

namespace {

// A category, the range of its two operands and how its question shows them.
struct CategoryRule {
  int code;
  std::uint32_t range;  // an operand is one of `range` numbers from `lowest` up
  std::int32_t lowest;
  std::uint32_t reciprocal;  // 2^32 / range, rounded up: see operand()
  ConsoleFormat format;
};

constexpr CategoryRule rule(int code, std::uint32_t range, std::int32_t lowest,
                            ConsoleFormat format) {
  return {code, range, lowest, 0xFFFFFFFFu / range + 1, format};
}

// In the order the categories are tested.
constexpr CategoryRule RULES[] = {
    rule(DIVIDE, 9, 1, " %d / %d = "),      rule(MULTIPLY, 9, 1, "%d * %d = "),
    rule(SUB_10_100, 99, 1, " %d - %d = "), rule(ADD_10_100, 89, 10, " %d + %d = "),
    rule(SUB_1_10, 9, 1, " %d - %d = "),    rule(ADD_1_10, 9, 1, " %d + %d = "),
};

// Returns the remainder of the draw `r` by `rule.range`, added to its lowest value. The remainder
// comes from the fraction r / range, kept in 32 bits, multiplied back by the range: exact for
// numbers below 2^16, and a division would cost many times more.
constexpr std::int32_t operand(const CategoryRule& rule, std::uint32_t r) {
  const std::uint32_t fraction = rule.reciprocal * r;
  const auto remainder = static_cast<std::uint32_t>((std::uint64_t{fraction} * rule.range) >> 32);
  return static_cast<std::int32_t>(remainder) + rule.lowest;
}

// How a category's numbers combine, as a*first + b*second + c*first*second: a question is
// judged and shown without a branch on its category, which is as random as its numbers.
struct Combination {
  std::int32_t a, b, c;
};

// By the category's bit number: ADD_1_10, SUB_1_10, ADD_10_100, SUB_10_100, MULTIPLY, DIVIDE.
constexpr Combination ANSWER[] = {{1, 1, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}};
// The first number a question shows: the minuend or dividend where `first` is the answer.
constexpr Combination FIRST_SHOWN[] = {{1, 0, 0}, {1, 1, 0}, {1, 0, 0},
                                       {1, 1, 0}, {1, 0, 0}, {0, 0, 1}};

std::int32_t combine(const Combination (&table)[6], const Question& q) {
  const Combination& k = table[std::countr_zero(static_cast<unsigned>(q.category))];
  return k.a * q.first + k.b * q.second + k.c * q.first * q.second;
}

// Chooses a category of `mask` and draws its operands. `skip` takes draws up to the next one
// ending in the digit 5 and returns how many it passed over; `next` returns the next draw.
template <typename SkipDraws, typename NextDraw>
Question draw_question(int mask, SkipDraws skip, NextDraw next, const CategoryRule*& chosen) {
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
  // Each test takes the next draw, for the categories in turn, until a draw ends in the digit 5:
  // every draw passed over moves the turn on by one.
  chosen = tested[static_cast<std::uint32_t>(skip()) % static_cast<std::uint32_t>(count)];
  Question question{chosen->code, 0, 0};
  question.first = operand(*chosen, static_cast<std::uint32_t>(next()));
  question.second = operand(*chosen, static_cast<std::uint32_t>(next()));
  return question;
}

}  // namespace

Question make_question(int mask, const Draw& draw, std::FILE* out) {
  // The drill's own generator is called directly, a dozen times a question; a stand-in through
  // its function, one draw at a time.
  const CategoryRule* chosen = nullptr;
  Question question{};
  if (draw.random != nullptr) {
    Random& random = *draw.random;
    question = draw_question(
        mask, [&random] { return skip_to_draw_ending_in_5(random); },
        [&random] { return next_draw(random); }, chosen);
  } else {
    const auto skip = [&draw] {
      std::int64_t skipped = 0;
      while (draw.stand_in() % 10 != 5) ++skipped;
      return skipped;
    };
    question = draw_question(mask, skip, draw.stand_in, chosen);
  }
  print_console_number(out, chosen->format, combine(FIRST_SHOWN, question), question.second);
  return question;
}

std::int32_t expected_answer(const Question& question) { return combine(ANSWER, question); }
