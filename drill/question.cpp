#include "drill/question.h"

namespace {

// Returns an operand by `rule`, from the draw `r`.
std::int32_t operand(Operands rule, int r) { return r % rule.modulus + rule.lowest; }

}  // namespace

const CategoryRow& choose_category(int mask, RandomSource& random) {
  // A mask without any category would test nothing, for ever; the menu lets none through, and
  // here it counts as all of them.
  if ((mask & ALL_CATEGORIES) == 0) mask = ALL_CATEGORIES;
  for (;;) {
    for (const CategoryRow& category : CATEGORIES) {
      if ((mask & category.code) != 0 && random.next_draw() % 10 == 5) return category;
    }
  }
}

Question ask_in(const CategoryRow& category, RandomSource& random) {
  const std::int32_t a = operand(category.operands, random.next_draw());
  const std::int32_t b = operand(category.operands, random.next_draw());
  return question_with(category, a, b);
}

Question question_with(const CategoryRow& category, std::int32_t a, std::int32_t b) {
  switch (category.form) {
    case Form::ADDITION:
      return {category.code, a, b, a + b};
    case Form::SUBTRACTION:
      return {category.code, a + b, b, a};
    case Form::MULTIPLICATION:
      return {category.code, a, b, a * b};
    case Form::DIVISION:
      return {category.code, a * b, b, a};
  }
  return {category.code, a, b, 0};
}

std::pair<std::int32_t, std::int32_t> operands_of(const Question& question) {
  switch (category_of(question.category)->form) {
    case Form::ADDITION:
    case Form::MULTIPLICATION:
      return {question.first, question.second};
    case Form::SUBTRACTION:
    case Form::DIVISION:
      return {question.answer, question.second};
  }
  return {question.first, question.second};
}

Question make_question(int mask, RandomSource& random) {
  return ask_in(choose_category(mask, random), random);
}

std::string question_text(const Question& question) {
  const char sign = sign_of(category_of(question.category)->form);
  return std::to_string(question.first) + ' ' + sign + ' ' + std::to_string(question.second);
}

bool can_be_asked(const Question& question) {
  const std::optional<CategoryRow> category = category_of(question.category);
  if (!category) return false;
  const auto operand = [&category](std::int64_t value) {
    return value >= category->operands.lowest &&
           value < category->operands.lowest + category->operands.modulus;
  };
  const std::int64_t first = question.first;
  const std::int64_t second = question.second;
  const std::int64_t answer = question.answer;
  switch (category->form) {
    case Form::ADDITION:
      return operand(first) && operand(second) && answer == first + second;
    case Form::SUBTRACTION:
      return operand(answer) && operand(second) && first == answer + second;
    case Form::MULTIPLICATION:
      return operand(first) && operand(second) && answer == first * second;
    case Form::DIVISION:
      return operand(answer) && operand(second) && first == answer * second;
  }
  return false;
}
