// The parts of console output that are the same on every platform.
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

// Writes `value` in decimal at `out` and returns the end of what it wrote.
char* write_decimal(char* out, std::int64_t value) {
  // The magnitude is worked on as unsigned, so the most negative value needs no special case.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  if (value < 0) *out++ = '-';
  // Most numbers the drill shows have one or two digits.
  if (magnitude < 10) {
    *out++ = static_cast<char>('0' + magnitude);
    return out;
  }
  if (magnitude < 100) {
    *out++ = static_cast<char>('0' + magnitude / 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
  }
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
