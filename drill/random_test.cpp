#include "drill/random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The same seed must give the same questions on every platform: these are the first draws of the
// Microsoft C runtime's rand after srand(1).
TEST(Random, GivesTheSameDrawsForASeedEverywhere) {
  Random random;
  random.seed(1);
  for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}) {
    EXPECT_EQ(random.next_draw(), expected);
  }
  // Seeding again starts afresh.
  random.seed(1);
  EXPECT_EQ(random.next_draw(), 41);
}

TEST(Random, StaysWithin0To32767AndReachesBothEnds) {
  Random random;
  random.seed(12345);
  int lowest = 32767;
  int highest = 0;
  for (int i = 0; i < 1000000; ++i) {
    const int draw = random.next_draw();
    ASSERT_GE(draw, 0);
    ASSERT_LE(draw, 32767);
    lowest = std::min(lowest, draw);
    highest = std::max(highest, draw);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 32767);
}

}  // namespace
