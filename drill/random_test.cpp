#include "drill/random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The same seed must give the same questions on every platform: these are the first draws of the
// Microsoft C runtime's rand after srand(1).
TEST(Random, GivesTheSameDrawsForASeedEverywhere) {
  Random random;
  seed_random(random, 1);
  for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}) {
    EXPECT_EQ(next_draw(random), expected);
  }
  // Seeding again in the middle of a block of draws computed ahead starts afresh.
  seed_random(random, 1);
  EXPECT_EQ(next_draw(random), 41);
  EXPECT_EQ(next_draw(random), 18467);
}

// The generator written out plainly, one step per draw, to compare the block-wise one with.
struct StepByStep {
  std::uint32_t state;
  int next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

TEST(Random, FollowsTheGeneratorStepByStepAcrossBlocks) {
  Random random;
  seed_random(random, 20261215);
  StepByStep reference{20261215};
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(next_draw(random), reference.next()) << "draw " << i;
  }
}

TEST(Random, SkipsToTheNextDrawEndingIn5AsStepByStepDrawsWould) {
  // Mixed with single draws, so that the searches start at every place of a block, and run over
  // block ends, some over more than one.
  Random random;
  seed_random(random, 4242);
  StepByStep reference{4242};
  std::int64_t longest = 0;
  for (int i = 0; i < 100000; ++i) {
    if (i % 3 == 0) {
      ASSERT_EQ(next_draw(random), reference.next()) << "draw " << i;
      continue;
    }
    std::int64_t skipped = 0;
    while (reference.next() % 10 != 5) ++skipped;
    ASSERT_EQ(skip_to_draw_ending_in_5(random), skipped) << "search " << i;
    longest = std::max(longest, skipped);
  }
  EXPECT_GT(longest, RANDOM_BLOCK) << "no search ran over a whole block";
}

TEST(Random, StaysWithin0To32767AndReachesBothEnds) {
  Random random;
  seed_random(random, 12345);
  int lowest = 32767;
  int highest = 0;
  for (int i = 0; i < 1000000; ++i) {
    const int draw = next_draw(random);
    ASSERT_GE(draw, 0);
    ASSERT_LE(draw, 32767);
    lowest = std::min(lowest, draw);
    highest = std::max(highest, draw);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 32767);
}

}  // namespace
