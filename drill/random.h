// The drill's random source: the linear congruential generator of the Microsoft C runtime's rand,
// with its range 0..32767 on every platform, so that a seed gives the same questions on Linux,
// macOS and Windows (glibc's own rand has another algorithm and a range up to 2^31 - 1).
#pragma once

#include <cstdint>

struct Random {
  std::uint32_t state = 1;
};

// Starts the sequence anew from `seed`.
inline void seed_random(Random& random, std::uint32_t seed) { random.state = seed; }

// Returns the next draw, 0..32767.
inline int next_draw(Random& random) {
  random.state = random.state * 214013u + 2531011u;
  return static_cast<int>((random.state >> 16) & 0x7FFF);
}
