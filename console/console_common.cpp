// The parts of console output that are the same on every platform.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/address_slot.h"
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

namespace {

// Writes `format` with its values through the general loop: each "%d" takes the next value (a
// third and later one 0), "%%" is a percent sign. Returns the end of what it wrote; stops short
// of `limit`, past which two numbers still fit.
char* write_format(char* out, const char* limit, const char* format, std::int64_t value,
                   std::int64_t second_value) {
  const std::int64_t values[] = {value, second_value, 0};
  const std::int64_t* next_value = values;
  for (const char* p = format; out < limit;) {
    const char c = *p++;
    if (c == '\0') break;
    if (c == '%' && *p == 'd') {
      out = write_decimal(out, *next_value);
      if (next_value != values + 2) ++next_value;
      ++p;
      continue;
    }
    if (c == '%' && *p == '%') ++p;
    *out++ = c;
  }
  return out;
}

// A format taken apart once: the literal pieces around its "%d" conversions, "%%" already made
// a percent sign. Formats are constants, so each is taken apart on its first use and kept, by
// address; one that does not fit (a piece longer than PIECE, more than two numbers) is written
// through the general loop every time.
constexpr std::size_t PIECE = 16;
struct FormatPieces {
  const char* format;
  bool fits;
  int conversions;
  std::uint8_t length[3];
  char text[3][PIECE];
};
constexpr unsigned FORMAT_SLOT_BITS = 5;
FormatPieces format_pieces[1 << FORMAT_SLOT_BITS];

FormatPieces take_apart(const char* format) {
  FormatPieces pieces{format, true, 0, {}, {}};
  for (const char* p = format; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      if (++pieces.conversions > 2) pieces.fits = false;
      ++p;
      continue;
    }
    if (p[0] == '%' && p[1] == '%') ++p;
    std::uint8_t& length = pieces.length[std::min(pieces.conversions, 2)];
    if (length == PIECE) {
      pieces.fits = false;
      break;
    }
    pieces.text[std::min(pieces.conversions, 2)][length++] = *p;
  }
  return pieces;
}

// Returns the pieces of `format`, taking it apart on its first use.
const FormatPieces& pieces_of(const char* format) {
  constexpr std::size_t SIZE = sizeof format_pieces / sizeof format_pieces[0];
  std::size_t slot = address_slot(format, FORMAT_SLOT_BITS);
  for (std::size_t probe = 0; probe < SIZE; ++probe, slot = (slot + 1) % SIZE) {
    FormatPieces& entry = format_pieces[slot];
    if (entry.format == format) return entry;
    if (entry.format == nullptr) return entry = take_apart(format);
  }
  static FormatPieces overflow;  // the program's few formats never fill the table
  return overflow = take_apart(format);
}

}  // namespace

void print_console_number(std::FILE* stream, const char* format, std::int64_t value,
                          std::int64_t second_value) {
  // Room for the longest format that can be written whole; a longer one is cut short.
  constexpr std::size_t ROOM = 128;
  char* const start = pending_room(stream, ROOM);
  char* out = start;
  const FormatPieces& pieces = pieces_of(format);
  if (!pieces.fits) {
    out = write_format(out, start + ROOM - 42, format, value, second_value);
  } else {
    // Each piece is copied whole, PIECE bytes, and the end moved by its length: a fixed-size copy
    // costs less than one that counts. ROOM holds three pieces and two numbers.
    std::memcpy(out, pieces.text[0], PIECE);
    out += pieces.length[0];
    if (pieces.conversions > 0) {
      out = write_decimal(out, value);
      std::memcpy(out, pieces.text[1], PIECE);
      out += pieces.length[1];
    }
    if (pieces.conversions > 1) {
      out = write_decimal(out, second_value);
      std::memcpy(out, pieces.text[2], PIECE);
      out += pieces.length[2];
    }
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
