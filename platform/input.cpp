// What every platform's input shares: a block of input split into lines.
#include "platform/input.h"

#include <cerrno>
#include <utility>

LineWait Input::next_line(Console& console) {
  if (line_taken_) {
    line_.clear();
    line_started_ = false;
    line_taken_ = false;
  }
  if (terminal_) {
    console.flush();
  } else {
    console.flush_before_input();
  }
  if (console.output_lost()) return {WaitEnd::OUTPUT_LOST};
  if (std::exchange(end_after_line_, false)) return {WaitEnd::END_OF_INPUT};

  for (;;) {
    while (next_ < end_) {
      const char c = buffer_[next_++];
      if (c == '\n') return take_line();
      keep(c);
    }
    const std::optional<LineWait> ended = fill(console);
    if (!ended) continue;
    // A last line without its line feed is still a line, and the end of input comes after it:
    // as Ctrl+Z after an answer on a Windows console, or Ctrl+D typed twice after one on a
    // terminal, which would otherwise wait for more.
    if (ended->end == WaitEnd::END_OF_INPUT && line_started_) {
      end_after_line_ = true;
      return take_line();
    }
    return *ended;
  }
}

std::optional<LineWait> Input::ended_by(Interruption interruption) {
  switch (interruption) {
    case Interruption::NONE:
      break;
    case Interruption::ENDING:
      return LineWait{WaitEnd::INTERRUPTED};
    case Interruption::RESUMED:
      return LineWait{WaitEnd::RESUMED};
    case Interruption::CANNOT_WAIT:
      return LineWait{WaitEnd::READ_FAILED, {}, errno};
  }
  return std::nullopt;
}

void Input::keep(char c) {
  line_started_ = true;
  if (is_white_space(c) && !line_.empty() && is_white_space(line_.back())) return;
  if (line_.size() < LINE_KEPT) line_.push_back(c);
}

LineWait Input::take_line() {
  line_taken_ = true;
  return {WaitEnd::LINE, line_};
}
