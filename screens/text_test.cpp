/*
 * Tests half_seconds_text on whole and half values, negatives, large values and the int64 limits,
 * and date_text on its zero padding.
 */
#include "screens/text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace {

TEST(HalfSecondsText, WritesWholeOrHalfSecondsWithTheirPoint) {
  struct Case {
    std::int64_t half_seconds;
    const char* text;
  };
  // The cases near 2^32 would go wrong if the value were cut to 32 bits. INT64_MIN is even, so it
  // has no half, while INT64_MAX is odd.
  const Case cases[] = {
      {0, "0"},
      {1, "0.5"},
      {2, "1"},
      {5, "2.5"},
      {6, "3"},
      {-1, "-0.5"},
      {-4, "-2"},
      {-5, "-2.5"},
      {4294967294, "2147483647"},
      {4294967293, "2147483646.5"},
      {-4294967296, "-2147483648"},
      {std::numeric_limits<std::int64_t>::min(), "-4611686018427387904"},
      {std::numeric_limits<std::int64_t>::max(), "4611686018427387903.5"},
  };
  for (const Case& c : cases) {
    // Streaming the input names the case that failed.
    EXPECT_EQ(half_seconds_text(c.half_seconds), c.text) << c.half_seconds;
  }
  // A Russian reader's decimal comma.
  EXPECT_EQ(half_seconds_text(5, ','), "2,5");
  EXPECT_EQ(half_seconds_text(-1, ','), "-0,5");
  EXPECT_EQ(half_seconds_text(6, ','), "3");
}

TEST(DateText, WritesTheYearMonthAndDayWithTheirZeros) {
  using std::chrono::day;
  using std::chrono::month;
  using std::chrono::year;
  EXPECT_EQ(date_text({year(2026), month(12), day(15)}), "2026-12-15");
  EXPECT_EQ(date_text({year(2026), month(1), day(2)}), "2026-01-02");
  // A three-digit year is padded to four digits.
  EXPECT_EQ(date_text({year(999), month(2), day(3)}), "0999-02-03");
}

}  // namespace
