// Console output on POSIX terminals.
//
// The console's character set is the locale's, and words are converted to it with iconv.
// Colours are ANSI escape sequences written into the stream itself, so they stay in order with
// the text without any flushing; they are only written where a terminal will read them, never
// into a pipe or a file.
#include "console/console_posix.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "console/clock.h"
#include "console/console.h"

namespace {

// The name iconv knows our char16_t texts by: UTF-16 in the machine's byte order.
const char* utf16_name() {
  const char16_t probe = 1;
  return *reinterpret_cast<const unsigned char*>(&probe) == 1 ? "UTF-16LE" : "UTF-16BE";
}

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-8, the character set of nearly every terminal, is settled without loading the locale and
// written without iconv: each of them maps about 300 KB at start-up, which would make the drill
// need more memory than BSD arithmetic (the start-up case of bench/compare.py).

// Returns true when `codeset` names UTF-8, in any of the spellings locales use.
bool is_utf8(std::string_view codeset) {
  std::string folded;
  for (char c : codeset) {
    if (c != '-' && c != '_') folded.push_back(static_cast<char>(c | 0x20));
  }
  return folded == "utf8";
}

// Returns `text` in UTF-8, a lone surrogate written as "?".
std::string utf8_of(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (is_high_surrogate(c) || is_low_surrogate(c)) {
      out.push_back('?');
      continue;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

std::string codeset_of_locale_name(std::string_view name) {
  if (name.empty() || name == "C" || name == "POSIX") return "UTF-8";
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return "";
  const std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
  return is_utf8(codeset) ? "UTF-8" : "";
}

std::string locale_codeset() {
  // The locale in force for LC_CTYPE is named by the first of these that is set and not empty.
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && name[0] != '\0') break;
  }
  std::string codeset = codeset_of_locale_name(name != nullptr ? name : "");
  if (!codeset.empty()) return codeset;

  std::setlocale(LC_CTYPE, "");
  codeset = nl_langinfo(CODESET);
  // glibc names the C locale's set ANSI_X3.4-1968, others say US-ASCII; today's terminals in such
  // a locale are UTF-8 in practice, and ASCII cannot show a single word of ours.
  if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "US-ASCII" ||
      codeset == "ASCII") {
    return "UTF-8";
  }
  return codeset;
}

std::string encode_text(const std::string& charset, std::u16string_view text) {
  if (is_utf8(charset)) return utf8_of(text);
  iconv_t converter = iconv_open(charset.c_str(), utf16_name());
  if (converter == reinterpret_cast<iconv_t>(-1)) return utf8_of(text);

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
    // A character the set lacks (EILSEQ) or a lone surrogate at the end (EINVAL): write "?" for
    // it and go on after it, a surrogate pair counting as one character.
    result.push_back('?');
    const char16_t* unit = reinterpret_cast<const char16_t*>(in);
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

void set_up_standard_streams() {
  // A standard stream that the program was started without is opened on /dev/null the wrong way
  // round, so that a read of a closed input and a write to a closed output fail as they should,
  // and no file that the program opens later takes its place.
  if (fcntl(STDIN_FILENO, F_GETFD) == -1) open("/dev/null", O_WRONLY);
  if (fcntl(STDOUT_FILENO, F_GETFD) == -1) open("/dev/null", O_RDONLY);
  if (fcntl(STDERR_FILENO, F_GETFD) == -1) open("/dev/null", O_WRONLY);
  // Input is read beneath the C library (console/input_posix.cpp). Output that is not a terminal
  // goes a page at a time, so that a scripted run costs one system call per 4 KiB.
  constexpr std::size_t PAGE = 4096;
  if (isatty(STDOUT_FILENO)) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  } else {
    std::setvbuf(stdout, nullptr, _IOFBF, PAGE);
  }
}

ConsoleTarget console_target(std::FILE* stream) {
  const bool terminal = isatty(fileno(stream)) != 0;
  const bool coloured = should_use_colour(terminal, std::getenv("TERM"), std::getenv("NO_COLOR"));
  return {stream, terminal, coloured ? ColourMode::ANSI : ColourMode::NONE, locale_codeset()};
}

void set_console_attribute(const ConsoleTarget&, Colour) {}

bool write_wide_console(const ConsoleTarget&, std::string_view) { return false; }

bool has_own_window() { return false; }

std::int64_t monotonic_seconds() {
  // The coarse clock where there is one: exact to a few milliseconds, far finer than the whole
  // seconds the drill shows, and the cheapest to read.
#ifdef CLOCK_MONOTONIC_COARSE
  constexpr clockid_t CLOCK = CLOCK_MONOTONIC_COARSE;
#else
  constexpr clockid_t CLOCK = CLOCK_MONOTONIC;
#endif
  timespec now{};
  clock_gettime(CLOCK, &now);
  return now.tv_sec;
}
