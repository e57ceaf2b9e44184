// Reading a learner's lines as numbers.
#pragma once

#include <cstdint>
#include <cstdio>

// How a read of a line ended.
enum class LineStatus {
  LINE,          // a whole line was read, or a last one without its line feed
  END_OF_INPUT,  // no character was left to read
  FAILED,        // the read failed: an error, or an interruption of the wait
};

// One line of input as the drill sees it.
struct LineValue {
  LineStatus status;
  // The number the line begins with, as parse_number reads it.
  std::int32_t value = 0;
  // For a line of two or more numbers joined by "+", such as "4+8" or " 1 + 32", the union of
  // their bits, which is their sum when each is a category code and none repeats; else -1.
  std::int32_t joined = -1;
  // With FAILED, the errno of the failure.
  int error = 0;
};

// Returns the number at the start of `text` (of `length` bytes) as atol reads it: leading white
// space, an optional "+" or "-", then decimal digits up to the first other character; no digits
// give 0. Unlike atol, a number beyond the 32-bit range saturates at its limit instead of
// wrapping, so no overlong number can read as a small one.
std::int32_t parse_number(const char* text, std::size_t length);

// What a line reads as, worked out as its characters come.
struct LineParse {
  // Takes the line's next character.
  void feed(int c);
  // Returns the number the line begins with, as atol reads it.
  std::int32_t value() const;
  // Returns the union of the line's numbers joined by "+", or -1 when it is not of that form.
  std::int32_t joined_value() const;

  bool started = false;  // a character of the line has come

  // The number at the start.
  enum Stage { LEADING, AFTER_SIGN, DIGITS, DONE };
  Stage stage = LEADING;
  bool negative = false;
  std::int64_t magnitude = 0;

  // Numbers joined by "+": the union of those before the last "+", the number after it, how
  // many numbers have come, and whether the line still has that form.
  std::int32_t joined = 0;
  std::int32_t term = 0;
  int terms = 0;
  bool in_term = false;
  bool after_plus = false;
  bool is_joined = true;
};

// Waits until a stream has input to read: returns false when the wait is interrupted instead.
using WaitForInput = bool (*)(std::FILE* in);

// Reads lines from a stream, whatever their length, a character at a time: a line of any length
// costs no memory.
class LineReader {
 public:
  // Reads from `in`; with `wait`, waits through it before each character.
  explicit LineReader(std::FILE* in, WaitForInput wait = nullptr) : in_(in), wait_(wait) {}

  // Reads the next line, up to and including its line feed or the end of input. When the read
  // fails, the part of the line read so far is kept, and the next call goes on with that line.
  LineValue read();

 private:
  std::FILE* in_;
  WaitForInput wait_;
  LineParse line_;
};
