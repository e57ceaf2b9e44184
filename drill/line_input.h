// Reading a learner's line as a number.
#pragma once

#include <cstdint>
#include <cstdio>

// One line of input as the drill sees it.
struct LineValue {
  bool read;           // false at the end of input, when no character was left to read
  std::int32_t value;  // the number the line begins with, as parse_number reads it
};

// Reads one line from `in`, whatever its length, up to and including its line feed or the end of
// input, and returns the number it begins with. A last line without a line feed still counts.
LineValue read_line_value(std::FILE* in);

// Returns the number at the start of `text` (of `length` bytes) as atol reads it: leading white
// space, an optional "+" or "-", then decimal digits up to the first other character; no digits
// give 0. Unlike atol, a number beyond the 32-bit range saturates at its limit instead of
// wrapping, so no overlong number can read as a small one.
std::int32_t parse_number(const char* text, std::size_t length);
