// The parts of console output that are the same on every platform.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "console/pending_output.h"

PendingOutput pending_output;
std::FILE* console_stream = nullptr;

void switch_pending_stream(std::FILE* stream) {
  flush_console_output();
  pending_output.stream = stream;
}

void flush_console_before_input() {
  if (pending_output.stream == console_stream) flush_console_output();
}

void flush_console_output() {
  if (pending_output.used > 0) {
    std::fwrite(pending_output.bytes, 1, pending_output.used, pending_output.stream);
  }
  pending_output.used = 0;
}

namespace {

// The numbers below 1000 in decimal, each as up to three digits and their count, so that the
// most common numbers are written by one four-byte copy, without a branch on their length, which
// is as random as the questions are.
struct SmallDecimal {
  char digits[3];
  char length;
};
constexpr int SMALL_DECIMALS = 1000;

constexpr std::array<SmallDecimal, SMALL_DECIMALS> small_decimals() {
  std::array<SmallDecimal, SMALL_DECIMALS> table{};
  for (int n = 0; n < SMALL_DECIMALS; ++n) {
    SmallDecimal& d = table[n];
    const char hundreds = static_cast<char>('0' + n / 100),
               tens = static_cast<char>('0' + n / 10 % 10), ones = static_cast<char>('0' + n % 10);
    if (n >= 100) {
      d = {{hundreds, tens, ones}, 3};
    } else if (n >= 10) {
      d = {{tens, ones, 0}, 2};
    } else {
      d = {{ones, 0, 0}, 1};
    }
  }
  return table;
}
constexpr std::array<SmallDecimal, SMALL_DECIMALS> SMALL_DECIMAL = small_decimals();

// Writes `value` in decimal at `out`, where at least 21 bytes are free, and returns the end of
// what it wrote.
char* write_decimal(char* out, std::int64_t value) {
  if (value >= 0 && value < SMALL_DECIMALS) {
    const SmallDecimal& d = SMALL_DECIMAL[static_cast<std::size_t>(value)];
    std::memcpy(out, &d, sizeof d);  // the byte after the digits is written over later or unused
    return out + d.length;
  }
  // The magnitude is worked on as unsigned, so the most negative value needs no special case.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  if (value < 0) *out++ = '-';
  char digits[20];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (first != digits + sizeof digits) *out++ = *first++;
  return out;
}

}  // namespace

void print_console_number(std::FILE* stream, const ConsoleFormat& format, std::int64_t value,
                          std::int64_t second_value) {
  // Each piece is copied whole, PIECE bytes, and the end moved by its length: a fixed-size copy
  // costs less than one that counts. The room holds three pieces and two numbers of 20 digits
  // and a sign.
  constexpr std::size_t PIECE = ConsoleFormat::PIECE;
  char* const start = pending_room(stream, 3 * PIECE + 42);
  char* out = start;
  std::memcpy(out, format.text[0], PIECE);
  out += format.length[0];
  if (format.conversions > 0) {
    out = write_decimal(out, value);
    std::memcpy(out, format.text[1], PIECE);
    out += format.length[1];
  }
  if (format.conversions > 1) {
    out = write_decimal(out, second_value);
    std::memcpy(out, format.text[2], PIECE);
    out += format.length[2];
  }
  pending_output.used += static_cast<std::size_t>(out - start);
}

bool should_use_colour(bool is_terminal, const char* term, const char* no_color) {
  return is_terminal && term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0 &&
         no_color == nullptr;
}

const char* ansi_colour_sequence(Colour colour) {
  switch (colour) {
    case COLOUR_QUESTION:
      return "\x1b[0;97;40m";
    case COLOUR_RIGHT:
      return "\x1b[0;92;40m";
    case COLOUR_WRONG:
      return "\x1b[0;91;40m";
    case COLOUR_DIM:
      return "\x1b[0;90;40m";
    default:
      return "";
  }
}
