// The drill's random source: the linear congruential generator of the Microsoft C runtime's rand,
// with its range 0..32767 on every platform, so that a seed gives the same questions on Linux,
// macOS and Windows (glibc's own rand has another algorithm and a range up to 2^31 - 1).
//
// A question takes a dozen draws, one after another; computed one by one, each waits for the
// multiplication before it. So the generator works eight steps ahead at a time, each step
// computed straight from the state by the jumped-ahead constants, and hands out the draws from
// that block: the same sequence, without the wait.
#pragma once

#include <array>
#include <cstdint>

constexpr std::uint32_t RANDOM_MULTIPLIER = 214013u;
constexpr std::uint32_t RANDOM_INCREMENT = 2531011u;
constexpr int RANDOM_BLOCK = 8;

// The multiplier and increment that take the state k + 1 steps at once, for k = 0..7.
struct RandomJumps {
  std::array<std::uint32_t, RANDOM_BLOCK> multiplier;
  std::array<std::uint32_t, RANDOM_BLOCK> increment;
};

constexpr RandomJumps random_jumps() {
  RandomJumps jumps{};
  std::uint32_t a = 1, c = 0;
  for (int k = 0; k < RANDOM_BLOCK; ++k) {
    a = a * RANDOM_MULTIPLIER;
    c = c * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
    jumps.multiplier[k] = a;
    jumps.increment[k] = c;
  }
  return jumps;
}

struct Random {
  std::uint32_t state = 1;                // the state after the last draw computed
  std::array<int, RANDOM_BLOCK> block{};  // draws computed ahead
  int next = RANDOM_BLOCK;                // the next draw of `block` to hand out
};

// Starts the sequence anew from `seed`.
inline void seed_random(Random& random, std::uint32_t seed) {
  random.state = seed;
  random.next = RANDOM_BLOCK;
}

// Returns the next draw, 0..32767.
inline int next_draw(Random& random) {
  if (random.next == RANDOM_BLOCK) {
    constexpr RandomJumps JUMPS = random_jumps();
    for (int k = 0; k < RANDOM_BLOCK; ++k) {
      const std::uint32_t state = JUMPS.multiplier[k] * random.state + JUMPS.increment[k];
      random.block[k] = static_cast<int>((state >> 16) & 0x7FFF);
    }
    random.state =
        JUMPS.multiplier[RANDOM_BLOCK - 1] * random.state + JUMPS.increment[RANDOM_BLOCK - 1];
    random.next = 0;
  }
  return random.block[random.next++];
}
