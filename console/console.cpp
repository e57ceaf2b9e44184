// The parts of console output that are the same on every platform.
#include "console/console.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <utility>

Console::Console(ConsoleTarget target, std::span<const std::u16string_view> words)
    : target_(std::move(target)) {
  words_.reserve(words.size());
  for (const std::u16string_view word : words) {
    words_.push_back(encode_text(target_.charset, word));
  }
}

void Console::print_text(std::size_t word) { write(words_[word]); }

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
  switch (target_.colours) {
    case ColourMode::NONE:
      return;
    case ColourMode::ANSI:
      write(ansi_sequence(colour));
      return;
    case ColourMode::ATTRIBUTE:
      // The attribute acts on the console at once, beside the stream: everything written before
      // the change must be on the console first, or it would show in the new colour.
      flush();
      set_console_attribute(target_.stream, colour);
      return;
  }
}

void Console::flush_before_input() {
  if (target_.interactive) flush();
}

void Console::flush() {
  pass_on();
  std::fflush(target_.stream);
}

bool Console::output_lost() const { return std::ferror(target_.stream) != 0; }

void Console::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (used_ + bytes.size() > sizeof buffer_) {
    pass_on();
    if (bytes.size() > sizeof buffer_) {
      std::fwrite(bytes.data(), 1, bytes.size(), target_.stream);
      return;
    }
  }
  std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void Console::pass_on() {
  if (used_ > 0) std::fwrite(buffer_, 1, used_, target_.stream);
  used_ = 0;
}

bool should_use_colour(bool is_terminal, const char* term, const char* no_color) {
  return is_terminal && term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0 &&
         no_color == nullptr;
}

std::string_view ansi_sequence(Colour colour) {
  // The whole state each time: the colour on a black background.
  switch (colour) {
    case Colour::QUESTION:
      return "\x1b[0;97;40m";  // bright white
    case Colour::RIGHT:
      return "\x1b[0;92;40m";  // bright green
    case Colour::WRONG:
      return "\x1b[0;91;40m";  // bright red
    case Colour::DIM:
      return "\x1b[0;90;40m";  // dark grey
  }
  return "";
}
