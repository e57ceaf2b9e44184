// Lines are parsed as their characters come, so the part of a line after its number is consumed
// without being stored. A NUL byte ends the number like any other character that is not a digit.
#include "drill/line_input.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace {

// White space as the C locale knows it; the parse must not depend on the user's locale.
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// A number joined by "+" beyond the six category bits; it makes the union too large to select.
constexpr std::int32_t TOO_LARGE = 64;

}  // namespace

void LineParse::feed(int c) {
  started = true;

  // The number the line begins with, as atol reads it.
  switch (stage) {
    case LEADING:
      if (is_space(c)) break;
      if (c == '+' || c == '-') {
        negative = c == '-';
        stage = AFTER_SIGN;
        break;
      }
      [[fallthrough]];
    case AFTER_SIGN:
    case DIGITS:
      if (is_digit(c)) {
        constexpr std::int64_t CAP = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
        magnitude = std::min(magnitude * 10 + (c - '0'), CAP);
        stage = DIGITS;
      } else {
        stage = DONE;
      }
      break;
    case DONE:
      break;
  }

  // Numbers joined by "+", with white space allowed around each: "4+8", " 1 + 32".
  if (!is_joined) return;
  if (is_digit(c)) {
    if (!in_term && terms > 0 && !after_plus) {
      is_joined = false;  // two numbers with only white space between them
      return;
    }
    term = std::min(term * 10 + (c - '0'), TOO_LARGE);
    if (!in_term) ++terms;
    in_term = true;
    after_plus = false;
  } else if (c == '+' && terms > 0 && !after_plus) {
    joined |= term;
    term = 0;
    in_term = false;
    after_plus = true;
  } else if (is_space(c)) {
    in_term = false;
  } else {
    is_joined = false;
  }
}

std::int32_t LineParse::value() const {
  const std::int64_t signed_value = negative ? -magnitude : magnitude;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(signed_value, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
}

std::int32_t LineParse::joined_value() const {
  if (!is_joined || terms < 2 || after_plus) return -1;
  return joined | term;
}

LineValue LineReader::read() {
  for (;;) {
    if (wait_ != nullptr && !wait_(in_)) return {LineStatus::FAILED, 0, -1, EINTR};
    const int c = std::getc(in_);
    if (c == '\n' || (c == EOF && !std::ferror(in_) && line_.started)) {
      const LineValue line{LineStatus::LINE, line_.value(), line_.joined_value()};
      line_ = LineParse{};
      return line;
    }
    if (c == EOF) {
      if (!std::ferror(in_)) return {LineStatus::END_OF_INPUT};
      const int error = errno;
      std::clearerr(in_);
      return {LineStatus::FAILED, 0, -1, error};
    }
    line_.feed(c);
  }
}

std::int32_t parse_number(const char* text, std::size_t length) {
  LineParse parse;
  for (std::size_t i = 0; i < length; ++i) parse.feed(static_cast<unsigned char>(text[i]));
  return parse.value();
}
