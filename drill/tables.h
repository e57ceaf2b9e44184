// The tables being taught (--tables): a child learns the multiplication table a few tables at a
// time, x2 to x5 first, then x6 to x9, or just x7 this week. Limited to some tables, the
// multiplication table and exact division ask only the facts a * b and (a * b) / b where a or b
// is one of them; every other category asks what it always has.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "drill/question.h"
#include "drill/random.h"

// A set of the tables 1 to FACT_SIDE: the table of n is the bit 1 << n.
struct Tables {
  std::uint16_t numbers;

  // Returns true when the table of `n` is one of them.
  constexpr bool has(int n) const { return n >= 1 && n <= FACT_SIDE && ((numbers >> n) & 1U) != 0; }

  constexpr bool operator==(const Tables&) const = default;
};

// Every table: what a drill asks unless it is limited.
inline constexpr Tables ALL_TABLES = {static_cast<std::uint16_t>(((1 << FACT_SIDE) - 1) << 1)};

// Returns true when `category` is of the multiplication table, which the tables limit: a product
// or an exact division of the facts 1 to FACT_SIDE.
constexpr bool has_tables(const CategoryRow& category) {
  return (category.form == Form::MULTIPLICATION || category.form == Form::DIVISION) &&
         category.tracking == Tracking::BY_FACT;
}

// Returns true when the question of `category` made of the operands `a` and `b` is one that
// `tables` let the drill ask.
constexpr bool in_tables(const CategoryRow& category, int a, int b, Tables tables) {
  return !has_tables(category) || tables.has(a) || tables.has(b);
}

// Returns true when `tables` let the drill ask `question`.
bool in_tables(const Question& question, Tables tables);

// Returns a random question of a category of `mask`, one that `tables` let the drill ask, taking
// its draws from `random`: the category as make_question chooses it, so that every category
// keeps its share, then its operands, drawn again until they make such a question. With every
// table, the question that make_question asks, with the same draws.
Question make_question(int mask, Tables tables, RandomSource& random);

// Returns the tables that `list` names: tables from 1 to FACT_SIDE, each one ("7") or a range
// ("2-5"), joined by commas ("2-5,9"); nothing when it names none, or anything else.
std::optional<Tables> read_tables(std::string_view list);

// Returns `tables` as a list that read_tables takes, in ranges where it can: "2-5,9".
std::string tables_text(Tables tables);
