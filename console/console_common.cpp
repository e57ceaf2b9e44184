// The parts of console output that are the same on every platform.
#include <cstring>

#include "console/console.h"

void print_console_number(std::FILE* stream, const char* format, std::int64_t value) {
  // Formats are short and hold at most one "%d"; 20 digits and a sign fit any value.
  char buffer[128];
  std::size_t used = 0;
  for (const char* p = format; *p != '\0' && used < sizeof buffer - 24; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      char digits[24];
      std::size_t count = 0;
      // Work on the magnitude as unsigned so that the most negative value needs no special case.
      std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                          : static_cast<std::uint64_t>(value);
      do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
      } while (magnitude != 0);
      if (value < 0) buffer[used++] = '-';
      while (count > 0) buffer[used++] = digits[--count];
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      buffer[used++] = '%';
      ++p;
    } else {
      buffer[used++] = *p;
    }
  }
  std::fwrite(buffer, 1, used, stream);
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
