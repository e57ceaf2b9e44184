// Console output: the program's words, its numbers and its colours, written to one stream.
//
// A Console is made once, by main, for standard output. It converts the program's catalogue of
// words into the console's character set when it is made, so that printing a word is a copy of
// bytes; it gathers what is written in a buffer of its own and passes it on a block at a time,
// and all of it before the drill waits for a learner's input; and it shows colours the way its
// console takes them. This header is the same on every platform; console_posix.cpp and
// console_win32.cpp hold what differs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The drill's colours, by what they mark.
enum class Colour {
  QUESTION,  // the question and the learner's answer
  RIGHT,     // the verdict on a right answer
  WRONG,     // the verdict on a wrong answer
  DIM,       // the right answer after a wrong one, the seconds, the report
  OWN,       // the console's own colours, as they were before the drill
};

// How colour changes reach the screen.
enum class ColourMode {
  NONE,       // they do not: a file, a pipe, or a terminal that takes no colours
  BASIC,      // as escape sequences of a terminal's basic colours, in order with the text
  PALETTE,    // as escape sequences of the 256-colour palette, in order with the text
  ATTRIBUTE,  // as the Windows console's text attributes, set beside the stream
};

// What a platform's back end keeps of a console beyond a ConsoleTarget: on Windows the console's
// handle and the attribute of each colour on its background. Only the back end knows it.
struct ConsoleDevice;

// Where a Console writes and how that place shows what it is given.
struct ConsoleTarget {
  std::FILE* stream;
  // True where a learner reads the output as it comes (a console or a terminal): everything
  // written is passed on before each wait for input. Otherwise it stays gathered in blocks.
  bool interactive;
  ColourMode colours;
  // The character set the words are kept in: a name that iconv knows on POSIX; on Windows "OEM",
  // the OEM code page, or "UTF-8" for a console, to which its device writes them in UTF-16.
  std::string charset;
  // The console's device, when the back end keeps one.
  std::shared_ptr<const ConsoleDevice> device = nullptr;
};

// A number format: ASCII text whose only conversions are "%d" (a number in decimal), at most
// two, and "%%" (a percent sign). A format that breaks these rules does not compile.
class NumberFormat {
 public:
  consteval NumberFormat(const char* text) : text_(text) {  // NOLINT: formats read as text
    int numbers = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] != '%') continue;
      ++i;
      if (i == text_.size() || (text_[i] != 'd' && text_[i] != '%')) {
        throw "the only conversions of a number format are %d and %%";
      }
      if (text_[i] == 'd' && ++numbers > 2) throw "a number format holds at most two numbers";
    }
  }

  constexpr std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

class Console {
 public:
  // Writes to `target`, with `words` converted to its character set once, here. A character
  // that the set lacks is written as its stand_in.
  Console(ConsoleTarget target, std::span<const std::u16string_view> words);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes the word numbered `word` in the catalogue the Console was made with.
  void print_text(std::size_t word);

  // Writes `ascii`, text of ASCII characters only, which every character set has as it is.
  void print_plain(std::string_view ascii);

  // Writes `utf8`, a name that the user gave (a learner's), converted to the console's character
  // set as it is written; a character that the set lacks, or bytes that are no UTF-8, as "?".
  void print_name(std::string_view utf8);

  // Returns the columns that the word numbered `word` takes: its characters.
  std::size_t width(std::size_t word) const { return widths_[word]; }

  // Returns true when the console's character set has every character of the word numbered
  // `word`, so that none of them is written as "?".
  bool shows(std::size_t word) const { return shown_[word]; }

  // Writes `first`, and `second` for a second "%d", through `format`.
  void print_number(const NumberFormat& format, std::int64_t first, std::int64_t second = 0);

  // Shows everything written after this call in `colour`; does nothing without colours, or when
  // `colour` is already in force (the console's own colours are, at first).
  void set_colour(Colour colour);

  // Gives the console its own colours back, and puts everything written so far on the screen:
  // at every end of the drill, and before it is stopped by the suspend key.
  void give_back_colours();

  // Puts everything written so far on the screen before the program waits for input, so that a
  // question shows while the learner thinks. Output to a file or a pipe stays gathered.
  void flush_before_input();

  // Passes everything written so far on to the stream, and the stream's own buffer on to the
  // system. Call it before the program ends and before the stream is closed.
  void flush();

  // Returns true once a write to the stream has failed.
  bool output_lost() const;

  // Returns the errno of the first write that failed, or 0.
  int output_error() const { return error_; }

 private:
  // Adds `bytes` to the output.
  void write(std::string_view bytes);
  // Hands what is gathered to the stream.
  void pass_on();
  // Shows `colour` as the target takes colours. Each platform has its own.
  void show_colour(Colour colour);
  // Writes `bytes` to the stream or the console now. Each platform has its own.
  void write_out(std::string_view bytes);
  // Notes the errno of a write that failed, unless one failed before.
  void note_failure();

  ConsoleTarget target_;
  std::vector<std::string> words_;   // the catalogue in the target's character set
  std::vector<bool> shown_;          // each word has all its characters in the set
  std::vector<std::size_t> widths_;  // the characters of each word
  // Output is gathered here: handing a question's dozen short pieces to the C library one by one
  // costs more than all the rest of the drill's work.
  char buffer_[4096];
  std::size_t used_ = 0;
  Colour colour_ = Colour::OWN;  // the colour in force
  int error_ = 0;
};

// Sets up standard output for the drill: unbuffered on a console, fully buffered otherwise, and
// text mode on Windows. Call it once, before anything is written.
void set_up_standard_streams();

// Returns how `stream` shows what is written to it: whether a learner reads it as it comes, how
// it takes colours and in which character set. On POSIX the environment has a say (TERM and its
// terminfo entry, NO_COLOR and the locale); on Windows the console itself.
ConsoleTarget console_target(std::FILE* stream);

// Returns `utf8` in UTF-16, each sequence of bytes that is no character of UTF-8 as U+FFFD.
std::u16string utf16_of(std::string_view utf8);

// Returns the number of characters of `utf8`, as utf16_of reads them: the columns a name of letters
// takes on a console.
std::size_t characters_of(std::string_view utf8);

// Returns the ASCII character written for `character` where a character set lacks it: '"' for the
// quotation marks « » “ ” „, '-' for the dashes — and –, '?' for any other.
char stand_in(char16_t character);

// Returns the words `text` converted to `charset`, each character that the set lacks written as
// its stand_in. On POSIX an unknown set gives UTF-8.
std::string encode_text(const std::string& charset, std::u16string_view text);

// Returns true when the program has a console window to itself, as when it was started from
// the desktop, which closes with the program. Never on POSIX.
bool has_own_window();

// Returns the character set in which write_error_text takes words that are not ASCII: the
// locale's on POSIX, as its paths are; UTF-8 on Windows, where it converts them for the console.
std::string error_text_charset();

// Writes `text`, in error_text_charset(), to `stream`, standard error as a rule, so that the user
// can read it: as it is on POSIX, whose paths are bytes; on Windows in UTF-16 to a console, else
// in the OEM code page.
void write_error_text(std::FILE* stream, std::string_view text);

// Writes `bytes` to `stream` exactly as they are, passing on what the stream gathered first: on
// Windows not through text mode, which would make a CR LF of every line feed, even of one that a
// CR precedes. Returns false when not all could be written.
bool write_exactly(std::FILE* stream, std::string_view bytes);
