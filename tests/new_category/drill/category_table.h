// The table of categories with two more rows, as a new category is added: a two-digit
// multiplication, tracked by its misses, and a second small subtraction, tracked fact by fact.
// The build of tests/new_category compiles the drill, practice and the screens with this table in
// place of drill/category_table.h, and nothing else changed.
#pragma once

#include "drill/category.h"
#include "words/words.h"

// The new codes, the next bits.
constexpr Category TWO_DIGIT_MULTIPLY = static_cast<Category>(64);
constexpr Category SMALL_SUBTRACTION_AGAIN = static_cast<Category>(128);

inline constexpr CategoryRow CATEGORIES[] = {
    {SMALL_SUBTRACTION_AGAIN, NAME_SUB_1_10, {9, 1}, Form::SUBTRACTION, Tracking::BY_FACT},
    {TWO_DIGIT_MULTIPLY, NAME_MULTIPLY, {89, 10}, Form::MULTIPLICATION, Tracking::BY_MISSES},
    {DIVIDE, NAME_DIVIDE, {9, 1}, Form::DIVISION, Tracking::BY_FACT},
    {MULTIPLY, NAME_MULTIPLY, {9, 1}, Form::MULTIPLICATION, Tracking::BY_FACT},
    {SUB_10_100, NAME_SUB_10_100, {99, 1}, Form::SUBTRACTION, Tracking::BY_MISSES},
    {ADD_10_100, NAME_ADD_10_100, {89, 10}, Form::ADDITION, Tracking::BY_MISSES},
    {SUB_1_10, NAME_SUB_1_10, {9, 1}, Form::SUBTRACTION, Tracking::BY_FACT},
    {ADD_1_10, NAME_ADD_1_10, {9, 1}, Form::ADDITION, Tracking::BY_FACT},
};
