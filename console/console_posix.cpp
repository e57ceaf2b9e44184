// Console output on POSIX terminals.
//
// The console's character set is the locale's; texts are converted with iconv. Colours are ANSI
// escape sequences written into the output stream itself, so they stay in order with the text
// without any flushing. They are only written where a terminal will read them: never into a pipe
// or a file.
#include "console/console_posix.h"

#include <iconv.h>
#include <langinfo.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "console/clock.h"
#include "console/console.h"
#include "console/pending_output.h"

namespace {

// The codeset standard output is written in, chosen once at start-up.
std::string output_codeset = "UTF-8";

// The program's texts are constants, so each is converted once and its bytes kept, keyed by
// the text's address in a small open-addressed table, larger than the set of texts shown.
// Nearly all of them fit in SHORT_TEXT bytes, and are kept in the entry itself, padded, to be
// copied out whole: a fixed-size copy costs less than one that counts.
constexpr std::size_t SHORT_TEXT = 32;
struct ConvertedText {
  const char16_t* text;
  std::string bytes;
  char short_bytes[SHORT_TEXT];  // the bytes when they fit, then zeros
};
constexpr unsigned TEXT_SLOT_BITS = 6;
std::array<ConvertedText, 1 << TEXT_SLOT_BITS> converted_texts;

// Returns the slot of `text` in the table. Constant strings lie close together in memory;
// Fibonacci hashing spreads such neighbours over the whole table.
std::size_t text_slot(const char16_t* text) {
  const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text));
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - TEXT_SLOT_BITS));
}

// Makes `entry` the conversion of `text`.
void convert_into(ConvertedText& entry, const char16_t* text) {
  entry.text = text;
  entry.bytes = encode_text(output_codeset, std::u16string_view(text));
  std::memset(entry.short_bytes, 0, SHORT_TEXT);
  if (entry.bytes.size() <= SHORT_TEXT) {
    std::memcpy(entry.short_bytes, entry.bytes.data(), entry.bytes.size());
  }
}

// Returns the conversion of `text` to the output codeset, converting it on its first use.
const ConvertedText& converted(const char16_t* text) {
  const std::size_t size = converted_texts.size();
  std::size_t slot = text_slot(text);
  for (std::size_t probe = 0; probe < size; ++probe, slot = (slot + 1) % size) {
    ConvertedText& entry = converted_texts[slot];
    if (entry.text == text) return entry;
    if (entry.text == nullptr) {
      convert_into(entry, text);
      return entry;
    }
  }
  // A full table, which the program's few texts never fill: convert in a slot kept for that.
  static ConvertedText overflow;
  convert_into(overflow, text);
  return overflow;
}

// The name iconv knows our char16_t texts by: UTF-16 in the machine's byte order.
const char* utf16_name() {
  const char16_t probe = 1;
  return *reinterpret_cast<const unsigned char*>(&probe) == 1 ? "UTF-16LE" : "UTF-16BE";
}

// The standard streams' buffers where they are not a terminal: 4 KiB, a page and the size of the
// console's own output blocks, so that a scripted run costs one system call per 4 KiB.
char input_buffer[4096];
char output_buffer[4096];

// Returns true when `codeset` names UTF-8, in any of the spellings locales use.
bool is_utf8(std::string_view codeset) {
  std::string folded;
  for (char c : codeset) {
    if (c != '-' && c != '_') folded.push_back(static_cast<char>(c | 0x20));
  }
  return folded == "utf8";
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
  // Where the name settles the question, the locale is not loaded: that saves the start-up half a
  // megabyte of memory, and the answer is the same.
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

namespace {

// Appends `text` to `out` in UTF-8, a lone surrogate written as "?".
void append_utf8(std::u16string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      const bool pair =
          c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
      if (!pair) {
        out.push_back('?');
        continue;
      }
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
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
}

}  // namespace

std::string encode_text(const std::string& codeset, std::u16string_view text) {
  std::string result;
  // UTF-8, the usual case, needs no conversion module loaded.
  if (is_utf8(codeset)) {
    append_utf8(text, result);
    return result;
  }
  iconv_t converter = iconv_open(codeset.c_str(), utf16_name());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    append_utf8(text, result);
    return result;
  }

  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  std::size_t in_left = text.size() * sizeof(char16_t);
  std::array<char, 256> chunk;
  while (in_left > 0) {
    char* out = chunk.data();
    std::size_t out_left = chunk.size();
    std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
    result.append(chunk.data(), out - chunk.data());
    if (done != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // A character the set lacks (EILSEQ) or a lone surrogate at the end (EINVAL): write "?" for
    // it and go on after it, a surrogate pair counting as one character.
    result.push_back('?');
    const char16_t unit = *reinterpret_cast<const char16_t*>(in);
    std::size_t skip = 1;
    if (unit >= 0xD800 && unit <= 0xDBFF && in_left >= 2 * sizeof(char16_t)) {
      const char16_t next = *reinterpret_cast<const char16_t*>(in + sizeof(char16_t));
      if (next >= 0xDC00 && next <= 0xDFFF) skip = 2;
    }
    skip *= sizeof(char16_t);
    in += skip;
    in_left -= skip;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(converter);
  return result;
}

void set_up_standard_streams() {
  std::setvbuf(stdin, input_buffer, isatty(STDIN_FILENO) ? _IOLBF : _IOFBF, sizeof input_buffer);
  if (isatty(STDOUT_FILENO)) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    console_stream = stdout;
  } else {
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  }
  output_codeset = locale_codeset();
  for (ConvertedText& entry : converted_texts) entry.text = nullptr;
}

ConsoleHandle get_console_handle() {
  if (!should_use_colour(isatty(STDOUT_FILENO) != 0, std::getenv("TERM"),
                         std::getenv("NO_COLOR"))) {
    return nullptr;
  }
  return stdout;
}

void set_console_colour(ConsoleHandle console, Colour colour) {
  if (console == nullptr) return;
  const char* sequence = ansi_colour_sequence(colour);
  write_console_bytes(static_cast<std::FILE*>(console), sequence, std::strlen(sequence));
}

void print_console_text(std::FILE* stream, const char16_t* text) {
  const ConvertedText& entry = converted(text);
  const std::size_t size = entry.bytes.size();
  if (size <= SHORT_TEXT) {
    std::memcpy(pending_room(stream, SHORT_TEXT), entry.short_bytes, SHORT_TEXT);
    pending_output.used += size;
  } else {
    write_console_bytes(stream, entry.bytes.data(), size);
  }
}

std::int64_t monotonic_seconds() {
#ifdef CLOCK_MONOTONIC_COARSE
  constexpr clockid_t CLOCK = CLOCK_MONOTONIC_COARSE;
#else
  constexpr clockid_t CLOCK = CLOCK_MONOTONIC;
#endif
  timespec now{};
  clock_gettime(CLOCK, &now);
  return now.tv_sec;
}
