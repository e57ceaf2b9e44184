// What every platform's input shares: a block of input split into lines.
#include "console/input.h"

LineWait Input::next_line(Console& console) {
  // A line cut short by an interruption or a resume is kept, so the next call goes on with it;
  // only a taken line is cleared.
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

  for (;;) {
    while (next_ < end_) {
      const char c = buffer_[next_++];
      if (c == '\n') return take_line();
      keep(c);
    }
    switch (fill(console)) {
      case Fill::BYTES:
        break;
      case Fill::END_OF_INPUT:
        // A last line without a line feed is still a line, even when none of its characters were
        // kept.
        if (line_started_) return take_line();
        return {WaitEnd::END_OF_INPUT};
      case Fill::INTERRUPTED:
        return {WaitEnd::INTERRUPTED};
      case Fill::RESUMED:
        return {WaitEnd::RESUMED};
      case Fill::FAILED:
        return {WaitEnd::READ_FAILED, {}, error_};
    }
  }
}

void Input::keep(char c) {
  line_started_ = true;
  // A run of white space keeps only its first character; past LINE_KEPT, characters are dropped,
  // but the line still ends only at its line feed.
  if (is_white_space(c) && !line_.empty() && is_white_space(line_.back())) return;
  if (line_.size() < LINE_KEPT) line_.push_back(c);
}

LineWait Input::take_line() {
  // The text stays in line_ until the next call clears it.
  line_taken_ = true;
  return {WaitEnd::LINE, line_};
}
