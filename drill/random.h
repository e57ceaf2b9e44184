// The drill's random source: the linear congruential generator of the Microsoft C runtime's rand,
// with its range 0..32767 on every platform, so that a seed gives the same questions on Linux,
// macOS and Windows (glibc's own rand has another algorithm and a range up to 2^31 - 1).
//
// A question takes a dozen draws, one after another, and the category is chosen by the first of
// them that ends in the digit 5. Computed one by one, each draw waits for the multiplication
// before it, and the search for the 5 ends at an unforeseeable draw, which the processor guesses
// wrong. So the generator computes 64 draws at a time, each straight from the state by
// jumped-ahead constants, and marks in a bit mask those that end in 5; the search is then one
// look at the mask. The sequence of draws is the same.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

constexpr std::uint32_t RANDOM_MULTIPLIER = 214013u;
constexpr std::uint32_t RANDOM_INCREMENT = 2531011u;
constexpr int RANDOM_BLOCK = 64;

// The multiplier and increment that take the state k + 1 steps at once, for k = 0..63.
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
  std::uint32_t state = 1;                          // the state after the last draw computed
  std::array<std::uint16_t, RANDOM_BLOCK> block{};  // draws computed ahead
  std::uint64_t ending_in_5 = 0;                    // bit k: block[k] ends in the digit 5
  int next = RANDOM_BLOCK;                          // the next draw of `block` to hand out
};

// Starts the sequence anew from `seed`.
inline void seed_random(Random& random, std::uint32_t seed) {
  random.state = seed;
  random.next = RANDOM_BLOCK;
}

inline constexpr RandomJumps RANDOM_JUMPS = random_jumps();

// Computes the next 64 draws.
inline void fill_random_block(Random& random) {
  // Each draw and whether it ends in 5 on its own, which the compiler turns into vector code.
  std::array<std::uint8_t, RANDOM_BLOCK> ends_in_5;
  for (int k = 0; k < RANDOM_BLOCK; ++k) {
    const std::uint32_t state =
        RANDOM_JUMPS.multiplier[k] * random.state + RANDOM_JUMPS.increment[k];
    const std::uint32_t draw = (state >> 16) & 0x7FFF;
    random.block[k] = static_cast<std::uint16_t>(draw);
    // draw / 10 by a multiplication, exact for draws below 43690.
    ends_in_5[k] = draw - (draw * 52429u >> 19) * 10 == 5;
  }
  random.state = RANDOM_JUMPS.multiplier[RANDOM_BLOCK - 1] * random.state +
                 RANDOM_JUMPS.increment[RANDOM_BLOCK - 1];
  random.next = 0;
  // Then the 0 and 1 bytes become bits, eight at a time. In the product of little-endian bytes
  // b0..b7 and 0x0102040810204080, every b_i lands on bits of its own, so nothing carries, and
  // bit 56 + i is b_i.
  std::uint64_t mask = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (int k = 0; k < RANDOM_BLOCK; k += 8) {
      std::uint64_t bytes;
      std::memcpy(&bytes, &ends_in_5[k], sizeof bytes);
      mask |= (bytes * 0x0102040810204080u >> 56) << k;
    }
  } else {
    for (int k = 0; k < RANDOM_BLOCK; ++k) mask |= std::uint64_t{ends_in_5[k]} << k;
  }
  random.ending_in_5 = mask;
}

// Returns the next draw, 0..32767.
inline int next_draw(Random& random) {
  if (random.next == RANDOM_BLOCK) fill_random_block(random);
  return random.block[random.next++];
}

// Takes draws up to and including the next one that ends in the digit 5, and returns how many
// were taken before it.
inline std::int64_t skip_to_draw_ending_in_5(Random& random) {
  std::int64_t skipped = 0;
  for (;;) {
    if (random.next == RANDOM_BLOCK) fill_random_block(random);
    const std::uint64_t ahead = random.ending_in_5 >> random.next;
    if (ahead != 0) {
      const int before = std::countr_zero(ahead);
      random.next += before + 1;
      return skipped + before;
    }
    skipped += RANDOM_BLOCK - random.next;
    random.next = RANDOM_BLOCK;
  }
}
