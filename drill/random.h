// The drill's random source.
#pragma once

#include <cstdint>

// A source of pseudo-random draws, each in 0..32767. The drill draws from a Random; tests give
// scripted draws through a source of their own.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Returns the next draw.
  virtual int next_draw() = 0;
};

// The linear congruential generator of the Microsoft C runtime's rand, with its range 0..32767,
// on every platform: a seed gives the same questions on Linux, macOS and Windows (glibc's own
// rand has another algorithm and a range up to 2^31 - 1).
class Random final : public RandomSource {
 public:
  // Starts the sequence anew from `seed`.
  void seed(std::uint32_t seed) { state_ = seed; }

  int next_draw() override {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>(state_ >> 16 & 0x7FFF);
  }

 private:
  std::uint32_t state_ = 1;
};
