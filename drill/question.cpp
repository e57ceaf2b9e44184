#include "drill/question.h"

#include "console/console.h"

namespace {

// How one category draws and shows its operands.
struct CategoryRule {
  int code;
  int modulus;      // an operand is draw % modulus + offset
  int offset;
  const char* format;  // how the question shows its two numbers
};

// In the order the categories are tested.
constexpr CategoryRule RULES[] = {
    {DIVIDE, 9, 1, " %d / %d = "},      {MULTIPLY, 9, 1, "%d * %d = "},
    {SUB_10_100, 99, 1, " %d - %d = "}, {ADD_10_100, 89, 10, " %d + %d = "},
    {SUB_1_10, 9, 1, " %d - %d = "},    {ADD_1_10, 9, 1, " %d + %d = "},
};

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

}  // namespace

Question make_question(int mask, const Draw& draw, std::FILE* out) {
  const CategoryRule* chosen = nullptr;
  while (chosen == nullptr) {
    for (const CategoryRule& rule : RULES) {
      if ((mask & rule.code) != 0 && draw() % 10 == 5) {
        chosen = &rule;
        break;
      }
    }
  }
  Question question{chosen->code, 0, 0};
  question.first = draw() % chosen->modulus + chosen->offset;
  question.second = draw() % chosen->modulus + chosen->offset;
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
