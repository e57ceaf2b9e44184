// The categories of questions, as their table gives them (drill/category_table.h), and the
// question generator.
//
// What follows from the table is worked out here, when the program is compiled: the mask of all
// categories, the menu's order, and the lists of the categories that practice over days tracks
// fact by fact and by their missed questions, each category in exactly one of them.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "drill/category.h"
#include "drill/category_table.h"

#include "drill/random.h"
#include "platform/console.h"
#include "words/words.h"

// How many categories there are.
inline constexpr std::size_t CATEGORY_COUNT = std::size(CATEGORIES);

// The mask of all the categories.
inline constexpr int ALL_CATEGORIES = [] {
  int all = 0;
  for (const CategoryRow& row : CATEGORIES) all |= row.code;
  return all;
}();

static_assert(ALL_CATEGORIES == (1 << CATEGORY_COUNT) - 1 &&
                  std::all_of(std::begin(CATEGORIES), std::end(CATEGORIES),
                              [](const CategoryRow& row) {
                                return std::has_single_bit(static_cast<unsigned>(row.code));
                              }),
              "the codes are the bits 1, 2, 4, ..., one for each category");
static_assert(std::all_of(std::begin(CATEGORIES), std::end(CATEGORIES),
                          [](const CategoryRow& row) {
                            return row.tracking != Tracking::BY_FACT ||
                                   (row.operands.modulus == FACT_SIDE && row.operands.lowest == 1);
                          }),
              "a category tracked fact by fact has the operands 1 to FACT_SIDE");

// Returns the row of the category `code`, when it is one of CATEGORIES.
constexpr std::optional<CategoryRow> category_of(int code) {
  for (const CategoryRow& row : CATEGORIES) {
    if (row.code == code) return row;
  }
  return std::nullopt;
}

// Returns the place of `category` in the menu, which lists the categories by code: 0 for the
// code 1, 1 for 2, 2 for 4, and so on.
constexpr std::size_t menu_place(Category category) {
  return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(category)));
}

// Returns the codes of the categories that practice tracks as `tracking` says, in the menu's
// order.
template <Tracking tracking>
constexpr auto tracked() {
  constexpr auto count = static_cast<std::size_t>(
      std::count_if(std::begin(CATEGORIES), std::end(CATEGORIES),
                    [](const CategoryRow& row) { return row.tracking == tracking; }));
  std::array<Category, count> codes{};
  std::size_t next = 0;
  for (int code = 1; code <= ALL_CATEGORIES; code <<= 1) {
    if (category_of(code)->tracking == tracking) codes[next++] = static_cast<Category>(code);
  }
  return codes;
}

// The categories tracked fact by fact, and those tracked by their missed questions.
inline constexpr auto TRACKED_BY_FACT = tracked<Tracking::BY_FACT>();
inline constexpr auto TRACKED_BY_MISSES = tracked<Tracking::BY_MISSES>();
static_assert(TRACKED_BY_FACT.size() + TRACKED_BY_MISSES.size() == CATEGORY_COUNT,
              "every category is tracked one way");

// Returns the place of `category` in `list`, when it is there.
constexpr std::optional<std::size_t> place_in(std::span<const Category> list, Category category) {
  const auto found = std::find(list.begin(), list.end(), category);
  if (found == list.end()) return std::nullopt;
  return static_cast<std::size_t>(found - list.begin());
}

// Returns the format of a question of `form`, which shows its numbers and sign and leaves the
// learner's answer to follow on its line.
constexpr const NumberFormat& question_format(Form form) {
  switch (form) {
    case Form::ADDITION:
      return ADDITION_QUESTION;
    case Form::SUBTRACTION:
      return SUBTRACTION_QUESTION;
    case Form::MULTIPLICATION:
      return MULTIPLICATION_QUESTION;
    case Form::DIVISION:
      return DIVISION_QUESTION;
  }
  return ADDITION_QUESTION;
}

// Returns the sign between the two numbers of a question of `form`, as its format shows it.
constexpr char sign_of(Form form) {
  for (const char c : question_format(form).text()) {
    if (c == '+' || c == '-' || c == '*' || c == '/') return c;
  }
  return '?';
}

// One question: "first sign second = ", and the number that counts as the right answer.
struct Question {
  Category category;
  std::int32_t first;
  std::int32_t second;
  std::int32_t answer;
};

// Returns true when `a` and `b` show the same question.
constexpr bool same_question(const Question& a, const Question& b) {
  return a.category == b.category && a.first == b.first && a.second == b.second;
}

// Returns a category of `mask` (1..ALL_CATEGORIES), as make_question chooses it, taking its draws
// from `random`.
const CategoryRow& choose_category(int mask, RandomSource& random);

// Returns the question of `category` whose operands are `a` and `b`, shown as its form shows
// them, with its right answer.
Question question_with(const CategoryRow& category, std::int32_t a, std::int32_t b);

// Returns the two operands a and b that `question` was made of, as question_with takes them: a
// sum's or a product's two numbers, a difference's or a quotient's answer and second number.
std::pair<std::int32_t, std::int32_t> operands_of(const Question& question);

// Returns a random question of `category`, its two operands drawn from `random`.
Question ask_in(const CategoryRow& category, RandomSource& random);

// Returns a random question of a category of `mask` (1..ALL_CATEGORIES), taking its draws from
// `random`.
//
// The category: the categories of the mask are tested in the order of CATEGORIES, over and over,
// one draw each, until a draw ends in the digit 5; that draw's category is chosen. So the
// categories tested earlier come up a little more often. Then two more draws give the
// question's two operands.
Question make_question(int mask, RandomSource& random);

// Returns the question as shown, without its padding and " = ": "7 * 8", "12 - 5".
std::string question_text(const Question& question);

// Returns true when make_question can ask `question`: a question of one of the categories, with
// its operands within its category's rule, its numbers shown as its form shows them, and its
// right answer.
bool can_be_asked(const Question& question);
