// Reading a learner's lines: an answer as a number, a menu line as a choice of categories.
#pragma once

#include <cstdint>
#include <string_view>

// Returns the number that the answer line `line` begins with, as atol reads it: leading white
// space, an optional "+" or "-", then decimal digits up to the first other byte; no digits give 0.
// Unlike atol, a number beyond the 32-bit range saturates at its limit instead of wrapping, so that
// no overlong number reads as a small one.
std::int32_t answer_value(std::string_view line);

// Returns the mask of categories that the menu line `line` chooses: for two or more codes joined
// by "+", each of digits alone with white space around it allowed ("4+8", " 1 + 32"), the union of
// their bits, which is their sum when none repeats; for any other line the number it begins with,
// as answer_value reads it. Either may lie outside 1..ALL_CATEGORIES, which chooses nothing.
std::int32_t menu_choice(std::string_view line);
