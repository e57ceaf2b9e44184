// The parts of console output that are the same on every platform.
#include "platform/console.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <utility>

Console::Console(ConsoleTarget target, std::span<const std::u16string_view> words)
    : target_(std::move(target)) {
  words_.reserve(words.size());
  for (const std::u16string_view word : words) {
    words_.push_back(encode_text(target_.charset, word));
    // A "?" that the word does not have stands for a character that the set lacks.
    shown_.push_back(std::count(words_.back().begin(), words_.back().end(), '?') ==
                     std::count(word.begin(), word.end(), u'?'));
  }
}

void Console::print_text(std::size_t word) { write(words_[word]); }

void Console::print_plain(std::string_view ascii) { write(ascii); }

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
