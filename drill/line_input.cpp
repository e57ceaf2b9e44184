// Lines are read a character at a time and parsed on the fly, so a line of any length costs no
// memory, and the part of a line after its number is consumed without being stored. A NUL byte
// ends the number like any other character that is not a digit.
#include "drill/line_input.h"

#include <algorithm>
#include <limits>

namespace {

// White space as the C locale knows it; the parse must not depend on the user's locale.
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Accumulates digits into a magnitude that stops growing just past the 32-bit range.
struct NumberParser {
  enum Stage { LEADING, AFTER_SIGN, DIGITS, DONE };
  Stage stage = LEADING;
  bool negative = false;
  std::int64_t magnitude = 0;

  void feed(int c) {
    switch (stage) {
      case LEADING:
        if (is_space(c)) return;
        if (c == '+' || c == '-') {
          negative = c == '-';
          stage = AFTER_SIGN;
          return;
        }
        [[fallthrough]];
      case AFTER_SIGN:
      case DIGITS:
        if (c >= '0' && c <= '9') {
          constexpr std::int64_t CAP = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
          magnitude = std::min(magnitude * 10 + (c - '0'), CAP);
          stage = DIGITS;
          return;
        }
        stage = DONE;
        return;
      case DONE:
        return;
    }
  }

  std::int32_t value() const {
    const std::int64_t signed_value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(signed_value, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
  }
};

}  // namespace

LineValue read_line_value(std::FILE* in) {
  NumberParser parser;
  int c = std::getc(in);
  if (c == EOF) return {false, 0};
  while (c != EOF && c != '\n') {
    parser.feed(c);
    c = std::getc(in);
  }
  return {true, parser.value()};
}

std::int32_t parse_number(const char* text, std::size_t length) {
  NumberParser parser;
  for (std::size_t i = 0; i < length; ++i) parser.feed(static_cast<unsigned char>(text[i]));
  return parser.value();
}
