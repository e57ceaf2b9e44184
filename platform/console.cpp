// The parts of console output that are the same on every platform.
#include "platform/console.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>

Console::Console(ConsoleTarget target, std::span<const std::u16string_view> words)
    : target_(std::move(target)) {
  words_.reserve(words.size());
  for (const std::u16string_view word : words) {
    words_.push_back(encode_text(target_.charset, word));
    widths_.push_back(word.size());
    // A "?" that the word does not have stands for a character that the set lacks.
    shown_.push_back(std::count(words_.back().begin(), words_.back().end(), '?') ==
                     std::count(word.begin(), word.end(), u'?'));
  }
}

void Console::print_text(std::size_t word) { write(words_[word]); }

void Console::print_plain(std::string_view ascii) { write(ascii); }

void Console::print_name(std::string_view utf8) {
  std::u16string units = utf16_of(utf8);
  // A name may be a file's, which anyone who can write in a folder chooses: its control characters,
  // which a terminal would take as commands, and the marks that turn the direction of text, which
  // would make the screen read other than it is, are written as "?" too.
  const auto shown = [](char16_t c) {
    return c >= 0x20 && (c < 0x7F || c > 0x9F) && c != 0xFFFD && (c < 0x200E || c > 0x200F) &&
           (c < 0x202A || c > 0x202E) && (c < 0x2066 || c > 0x2069);
  };
  std::replace_if(units.begin(), units.end(), std::not_fn(shown), u'?');
  write(encode_text(target_.charset, units));
}

namespace {

// Returns the next character of `utf8` from `at`, moving `at` past it: U+FFFD, and one byte on,
// for bytes that are no character of well-formed UTF-8.
char32_t next_character(std::string_view utf8, std::size_t& at) {
  const auto byte = [&utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char first = byte(at);
  const std::size_t length = first < 0x80                    ? 1
                             : first >= 0xC2 && first < 0xE0 ? 2
                             : first >= 0xE0 && first < 0xF0 ? 3
                             : first >= 0xF0 && first < 0xF5 ? 4
                                                             : 0;
  char32_t character = length == 1 ? first : first & (0x7F >> length);
  bool formed = length > 0 && at + length <= utf8.size();
  for (std::size_t i = 1; formed && i < length; ++i) {
    formed = (byte(at + i) & 0xC0) == 0x80;
    character = character << 6 | (byte(at + i) & 0x3F);
  }
  // No longer form than the character needs, and no surrogate.
  constexpr char32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
  formed = formed && character >= LEAST[length] && (character < 0xD800 || character > 0xDFFF);
  at += formed ? length : 1;
  return formed ? character : U'\uFFFD';
}

}  // namespace

std::u16string utf16_of(std::string_view utf8) {
  std::u16string units;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = next_character(utf8, at);
    if (c < 0x10000) {
      units.push_back(static_cast<char16_t>(c));
    } else {
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return units;
}

std::size_t characters_of(std::string_view utf8) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < utf8.size(); ++characters) next_character(utf8, at);
  return characters;
}

void Console::print_number(const NumberFormat& format, std::int64_t first, std::int64_t second) {
  const std::int64_t numbers[] = {first, second};
  const std::int64_t* next_number = numbers;
  std::string_view rest = format.text();
  for (;;) {
    const std::size_t percent = rest.find('%');
    write(rest.substr(0, percent));
    if (percent == std::string_view::npos) return;
    if (rest[percent + 1] == '%') {
      write("%");
    } else {
      char digits[20];  // the longest is -9223372036854775808
      const char* end = std::to_chars(digits, std::end(digits), *next_number++).ptr;
      write({digits, static_cast<std::size_t>(end - digits)});
    }
    rest.remove_prefix(percent + 2);
  }
}

void Console::set_colour(Colour colour) {
  if (colour == colour_) return;
  colour_ = colour;
  show_colour(colour);
}

void Console::give_back_colours() {
  set_colour(Colour::OWN);
  flush();
}

void Console::flush_before_input() {
  if (target_.interactive) flush();
}

void Console::flush() {
  pass_on();
  if (std::fflush(target_.stream) != 0) note_failure();
}

bool Console::output_lost() const { return error_ != 0 || std::ferror(target_.stream) != 0; }

void Console::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (used_ + bytes.size() > sizeof buffer_) {
    pass_on();
    if (bytes.size() > sizeof buffer_) {
      write_out(bytes);
      return;
    }
  }
  std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void Console::pass_on() {
  if (used_ > 0) write_out({buffer_, used_});
  used_ = 0;
}

void Console::note_failure() {
  // A stream that failed without a cause of its own is taken as an input/output error.
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

char stand_in(char16_t character) {
  switch (character) {
    case u'«':
    case u'»':
    case u'“':
    case u'”':
    case u'„':
      return '"';
    case u'—':
    case u'–':
      return '-';
    default:
      return '?';
  }
}
