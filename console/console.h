// Console output: the program's texts, its numbers and its four colours.
//
// Every word is a constant UTF-16 text converted to the console's character set when it is
// written; every number goes through a printf-style format of plain ASCII. Colour changes act on
// the console that standard output shows on. This header is the same on every platform; each
// platform has its own implementation file (console_posix.cpp, console_win32.cpp).
#pragma once

#include <cstdint>
#include <cstdio>

// A whole console text attribute: the Windows FOREGROUND_* bits on a black background.
using Colour = unsigned short;

constexpr Colour COLOUR_QUESTION = 0x0F;  // bright white
constexpr Colour COLOUR_RIGHT = 0x0A;     // bright green
constexpr Colour COLOUR_WRONG = 0x0C;     // bright red
constexpr Colour COLOUR_DIM = 0x08;       // dark grey

// What colour changes act on: the Windows console handle of standard output, or on POSIX the
// stream that takes the terminal's escape sequences. Null means "do not colour".
using ConsoleHandle = void*;

// Sets up standard input and output for the drill: unbuffered output and line-buffered input on
// a console, fully buffered streams otherwise (4 KiB on POSIX, 512 bytes on Windows), and the
// character set of the console. Call once, before anything is read or written.
void set_up_standard_streams();

// Returns the handle that colour changes of standard output go to (GetStdHandle on Windows).
ConsoleHandle get_console_handle();

// Makes `colour` the attribute of everything written to the console after this call.
// Does nothing when `console` is null.
void set_console_colour(ConsoleHandle console, Colour colour);

// Writes a constant NUL-terminated text, converted to the console's character set, to `stream`.
// A character that the set lacks is written as "?". The text must stay unchanged for the whole
// run, as the program's texts do: its conversion may be kept and reused.
void print_console_text(std::FILE* stream, const char16_t* text);

// A number format: ASCII text whose only conversions are "%d" (a value in decimal), at most two,
// and "%%" (a percent sign). It is taken apart where the program is compiled, into the literal
// pieces around its numbers; a format with more numbers, or a piece longer than PIECE, does not
// compile. Formats written often are best kept as named constants, which are passed by address;
// a format written in place is built anew for every call.
struct ConsoleFormat {
  static constexpr std::size_t PIECE = 16;

  char text[3][PIECE] = {};  // the pieces before, between and after the numbers
  std::uint8_t length[3] = {};
  int conversions = 0;  // how many "%d"

  consteval ConsoleFormat(const char* format) {  // NOLINT: formats convert from their text
    for (const char* p = format; *p != '\0'; ++p) {
      if (p[0] == '%' && p[1] == 'd') {
        if (++conversions > 2) throw "a format holds at most two numbers";
        ++p;
        continue;
      }
      if (p[0] == '%') {
        if (p[1] != '%') throw "a format's only conversions are %d and %%";
        ++p;
      }
      if (length[conversions] == PIECE) throw "a piece of a format is too long";
      text[conversions][length[conversions]++] = *p;
    }
  }
};

// Writes `value` to `stream` through `format`; a second "%d" takes `second_value`.
void print_console_number(std::FILE* stream, const ConsoleFormat& format, std::int64_t value,
                          std::int64_t second_value = 0);

// Passes everything written so far on to its stream. Output is gathered in the console's own
// buffer; call this before the program ends and before closing a stream written to.
void flush_console_output();

// Puts all that is written to the console on its screen before the program waits for input, so
// that a question shows while the learner thinks. Output to a file or a pipe stays gathered.
void flush_console_before_input();

// The two helpers below serve the POSIX back end and are pure, so that they can be tested on every
// platform.

// Returns true when output should carry colours on POSIX: standard output is a terminal, TERM is
// set to a name other than "dumb", and NO_COLOR is not set. `term` and `no_color` are the
// environment's values, null when unset.
bool should_use_colour(bool is_terminal, const char* term, const char* no_color);

// Returns the escape sequence that shows `colour` on an ANSI terminal, as the whole state on a
// black background, or an empty text for an attribute that is not one of the four colours.
const char* ansi_colour_sequence(Colour colour);
