// Console output on POSIX terminals.
//
// The console's character set is the locale's, and words are converted to it with iconv.
// Colours are ANSI escape sequences written into the stream itself, so they stay in order with
// the text without any flushing; they are only written where a terminal will read them, never
// into a pipe or a file, and only the colours that its terminfo entry says it has.
#include "platform/console_posix.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"

namespace {

// The name iconv knows our char16_t texts by: UTF-16 in the machine's byte order.
constexpr const char* UTF16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Returns `text` in UTF-8, each lone surrogate as "?". Written out rather than asked of iconv:
// the C library keeps UTF-16 in a module of its own, which iconv_open loads at the first call,
// and a terminal in UTF-8 then maps some 60 KB at start-up for nothing, beyond the memory budget
// of the start-up cases of bench/compare.py.
std::string utf8_text(std::u16string_view text) {
  std::string result;
  result.reserve(text.size() * 2);
  for (std::size_t at = 0; at < text.size(); ++at) {
    char32_t c = text[at];
    if (is_high_surrogate(c) && at + 1 < text.size() && is_low_surrogate(text[at + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++at] - 0xDC00);
    } else if (is_high_surrogate(c) || is_low_surrogate(c)) {
      result.push_back('?');
      continue;
    }
    if (c < 0x80) {
      result.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      result.push_back(static_cast<char>(0xC0 | (c >> 6)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      result.push_back(static_cast<char>(0xE0 | (c >> 12)));
      result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      result.push_back(static_cast<char>(0xF0 | (c >> 18)));
      result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return result;
}

}  // namespace

std::string codeset_of_locale_name(std::string_view name) {
  if (name.empty() || name == "C" || name == "POSIX") return "UTF-8";
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return "";
  std::string folded;
  for (const char c : name.substr(dot + 1, name.find('@', dot) - dot - 1)) {
    if (c != '-' && c != '_') folded.push_back(static_cast<char>(c | 0x20));
  }
  return folded == "utf8" ? "UTF-8" : "";
}

std::string locale_codeset() {
  // A locale whose name says UTF-8, as nearly every terminal's does, is not loaded: loading it
  // maps some 400 KB at start-up, which would put the drill's memory beyond its budget (the
  // start-up case of bench/compare.py). The locale in force for LC_CTYPE is named by the first of
  // these variables that is set and not empty.
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && name[0] != '\0') break;
  }
  const std::string settled = codeset_of_locale_name(name != nullptr ? name : "");
  if (!settled.empty()) return settled;

  const char* locale = std::setlocale(LC_CTYPE, "");
  const std::string codeset = nl_langinfo(CODESET);
  // A locale that is not installed leaves C in force, which names ASCII: ANSI_X3.4-1968 in glibc,
  // US-ASCII elsewhere. Terminals in it are UTF-8 today, and ASCII cannot show a word of ours.
  if (locale == nullptr || codeset.empty() || codeset == "ANSI_X3.4-1968" ||
      codeset == "US-ASCII") {
    return "UTF-8";
  }
  return codeset;
}

std::string encode_text(const std::string& charset, std::u16string_view text) {
  if (charset == "UTF-8") return utf8_text(text);
  iconv_t converter = iconv_open(charset.c_str(), UTF16);
  if (converter == reinterpret_cast<iconv_t>(-1)) converter = iconv_open("UTF-8", UTF16);

  std::string result;
  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  std::size_t in_left = text.size() * sizeof(char16_t);
  char chunk[256];
  while (in_left > 0) {
    char* out = chunk;
    std::size_t out_left = sizeof chunk;
    const std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
    result.append(chunk, static_cast<std::size_t>(out - chunk));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // A character the set lacks (EILSEQ) or a lone surrogate at the end (EINVAL): write its
    // stand-in and go on after it, a surrogate pair counting as one character.
    const char16_t* unit = reinterpret_cast<const char16_t*>(in);
    result.push_back(stand_in(unit[0]));
    const bool pair =
        in_left >= 2 * sizeof(char16_t) && is_high_surrogate(unit[0]) && is_low_surrogate(unit[1]);
    const std::size_t skip = (pair ? 2 : 1) * sizeof(char16_t);
    in += skip;
    in_left -= skip;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(converter);
  return result;
}

ColourMode colour_mode(bool is_terminal, const char* term, const char* no_color, int colours) {
  const bool may_colour = is_terminal && term != nullptr && term[0] != '\0' &&
                          std::strcmp(term, "dumb") != 0 &&
                          (no_color == nullptr || no_color[0] == '\0');
  if (!may_colour || colours < 8) return ColourMode::NONE;
  return colours >= 256 ? ColourMode::PALETTE : ColourMode::BASIC;
}

std::string_view ansi_sequence(Colour colour, ColourMode mode) {
  // Each starts from the terminal's own colours (0), so that nothing of the one before stays.
  // The question is bold in the terminal's own foreground. Of the 256-colour palette, which
  // terminal themes leave alone, a green, a red and a grey that read on white as on black:
  // colour 28 (#008700) at 4.7:1 against white and 4.5:1 against black, 196 (#ff0000) at 4.0:1
  // and 5.3:1, 243 (#767676) at 4.5:1 and 4.6:1. The basic colours are the terminal's own, as its
  // theme draws them.
  const bool palette = mode == ColourMode::PALETTE;
  switch (colour) {
    case Colour::QUESTION:
      return "\x1b[0;1m";
    case Colour::RIGHT:
      return palette ? "\x1b[0;38;5;28m" : "\x1b[0;32m";
    case Colour::WRONG:
      return palette ? "\x1b[0;38;5;196m" : "\x1b[0;31m";
    case Colour::DIM:
      return palette ? "\x1b[0;38;5;243m" : "\x1b[0;90m";
    case Colour::OWN:
      return "\x1b[0m";
  }
  return "";
}

void Console::show_colour(Colour colour) {
  if (target_.colours != ColourMode::NONE) write(ansi_sequence(colour, target_.colours));
}

void Console::write_out(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), target_.stream) != bytes.size()) note_failure();
}

void set_up_standard_streams() {
  // A standard stream that the program was started without is opened on /dev/null the wrong way
  // round, so that a read of a closed input and a write to a closed output fail as they should,
  // and no file that the program opens later takes its place.
  if (fcntl(STDIN_FILENO, F_GETFD) == -1) open("/dev/null", O_WRONLY);
  if (fcntl(STDOUT_FILENO, F_GETFD) == -1) open("/dev/null", O_RDONLY);
  if (fcntl(STDERR_FILENO, F_GETFD) == -1) open("/dev/null", O_WRONLY);
  // Input is read beneath the C library (platform/input_posix.cpp). Output that is not a terminal
  // goes a page at a time, so that a scripted run costs one system call per 4 KiB.
  constexpr std::size_t PAGE = 4096;
  if (isatty(STDOUT_FILENO)) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  } else {
    std::setvbuf(stdout, nullptr, _IOFBF, PAGE);
  }
}

ConsoleTarget console_target(std::FILE* stream) {
  const int fd = fileno(stream);
  const bool terminal = isatty(fd) != 0;
  // Only a terminal has a terminfo entry to ask for its colours.
  const int colours = terminal ? terminfo_colours(fd) : -1;
  return {stream, terminal,
          colour_mode(terminal, std::getenv("TERM"), std::getenv("NO_COLOR"), colours),
          locale_codeset()};
}

std::string error_text_charset() { return locale_codeset(); }

void write_error_text(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

bool write_exactly(std::FILE* stream, std::string_view bytes) {
  return std::fflush(stream) == 0 &&
         std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
         std::fflush(stream) == 0;
}

bool has_own_window() { return false; }
