// The table of the categories: the one place where a category is added.
//
// A new category is a code in the enum Category (the next bit: 64, 128, ...), a row below in its
// place of the test order, and its name in words/words.h. Everything else follows from the table
// (drill/categories.h): the mask of all categories, the menu's lines and its limit, the cap on
// codes joined by "+", the journal's codes, and how practice over days keeps each category:
// fact by fact on the map of facts, or by the questions missed at their latest try.
#pragma once

#include "drill/category.h"
#include "words/words.h"

// The categories, in the order in which a question tests them. The menu lists them by code.
inline constexpr CategoryRow CATEGORIES[] = {
    // 1..9 times 1..9, shown divided
    {DIVIDE, NAME_DIVIDE, {9, 1}, Form::DIVISION, Tracking::BY_FACT},
    // 1..9 times 1..9
    {MULTIPLY, NAME_MULTIPLY, {9, 1}, Form::MULTIPLICATION, Tracking::BY_FACT},
    // answers 1..99, less 1..99
    {SUB_10_100, NAME_SUB_10_100, {99, 1}, Form::SUBTRACTION, Tracking::BY_MISSES},
    // 10..98 and 10..98
    {ADD_10_100, NAME_ADD_10_100, {89, 10}, Form::ADDITION, Tracking::BY_MISSES},
    // answers 1..9, less 1..9
    {SUB_1_10, NAME_SUB_1_10, {9, 1}, Form::SUBTRACTION, Tracking::BY_FACT},
    // 1..9 and 1..9
    {ADD_1_10, NAME_ADD_1_10, {9, 1}, Form::ADDITION, Tracking::BY_FACT},
};
