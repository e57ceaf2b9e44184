// What the tests of the drill, and of the layers above it, share besides the platform's: scripted
// random draws and one way to set up a drill in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "drill/drill.h"
#include "drill/random.h"
#include "platform/testing.h"
#include "words/messages.h"

// A random source that yields scripted draws in turn, and fails the test when asked for more
// (then yielding 5, which ends any question's choice of category).
class ScriptedDraws final : public RandomSource {
 public:
  explicit ScriptedDraws(std::vector<int> draws) : draws_(std::move(draws)) {}

  int next_draw() override {
    if (taken_ == draws_.size()) {
      ADD_FAILURE() << "more draws taken than the " << draws_.size() << " scripted";
      return 5;
    }
    return draws_[taken_++];
  }

  // Returns how many draws were taken.
  std::size_t taken() const { return taken_; }

 private:
  std::vector<int> draws_;
  std::size_t taken_ = 0;
};

// Returns a DrillIo for a drill in memory: its lines from `input`, its output to `console`, its
// draws from `random`, unseeded, and its clock from `milliseconds`, which stands still by
// default.
inline DrillIo test_drill_io(
    LineSource& input, Console& console, RandomSource& random,
    std::function<std::int64_t()> milliseconds = [] { return std::int64_t{0}; }) {
  return {.input = input,
          .console = console,
          .random = random,
          .seed_random = [] {},
          .milliseconds = std::move(milliseconds)};
}

// Returns the bytes that say() writes for `message` to a file: in the language of whoever runs the
// tests, and on Windows in the OEM code page.
inline std::string said(const Message& message) {
  std::FILE* stream = std::tmpfile();
  say(stream, message);
  std::string text = stream_contents(stream);
  std::fclose(stream);
  return text;
}
