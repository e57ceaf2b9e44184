#include "drill/report.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/test_streams.h"

namespace {

// Returns a tally whose answers took `times` seconds, `correct` of them right.
std::unique_ptr<Tally> tally_of(std::int32_t correct, const std::vector<std::int32_t>& times) {
  auto tally = std::make_unique<Tally>();
  tally->correct = correct;
  tally->wrong = static_cast<std::int32_t>(times.size()) - correct;
  for (std::size_t i = 0; i < times.size(); ++i) tally->response_times[i] = times[i];
  return tally;
}

TEST(PercentCorrect, RoundsDown) {
  struct Case {
    std::int32_t correct, answered, expected;
  };
  const Case cases[] = {
      {0, 0, 0},     {10, 10, 100}, {0, 10, 0},          {2, 3, 66},
      {1, 3, 33},    {19, 30, 63},  {43690, 65535, 66},  {65534, 65535, 99},
      {1, 65535, 0}, {65535, 65535, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percent_correct(c.correct, c.answered), c.expected)
        << c.correct << " of " << c.answered;
  }
}

TEST(SumResponseTimes, AddsEveryAnswerSoFarAndAveragesTowardZero) {
  struct Case {
    std::vector<std::int32_t> times;
    std::int64_t total;
    std::int32_t average;
  };
  const Case cases[] = {
      {{5, 5, 5, 5, 5, 5, 5, 5, 5, 2}, 47, 4},
      {{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 1, 0},
      {{7}, 7, 7},
      {{-7, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -7, 0},
      {{-25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -25, -2},
  };
  for (const Case& c : cases) {
    const auto tally = tally_of(0, c.times);
    const ResponseTimes got = sum_response_times(*tally);
    EXPECT_EQ(got.total, c.total);
    EXPECT_EQ(got.average, c.average);
  }
}

TEST(SumResponseTimes, NeverOverflowsAndIgnoresSlotsNotYetAnswered) {
  auto tally = tally_of(0, std::vector<std::int32_t>(MAX_QUESTIONS, 2147483647));
  const ResponseTimes all = sum_response_times(*tally);
  EXPECT_EQ(all.total, std::int64_t{2147483647} * MAX_QUESTIONS);
  EXPECT_EQ(all.average, 2147483647);

  tally->wrong = 3;  // only the first three count
  EXPECT_EQ(sum_response_times(*tally).total, std::int64_t{2147483647} * 3);
}

TEST(PrintReport, WritesTheThreeLinesAndAnEmptyOne) {
  // 19 right and 11 wrong in 95 seconds.
  std::vector<std::int32_t> times(30, 3);
  times[0] = 8;
  auto tally = tally_of(19, times);
  std::FILE* out = std::tmpfile();
  print_report(out, *tally);
  EXPECT_EQ(stream_contents(out),
            console_text("Правельных : 19. Неправельных : 11.\n"
                         "Процент праельных : 63%.\n"
                         "Времени ушло : 95 секунд. На один ответ : 3 секунды.\n\n"));
  std::fclose(out);
}

}  // namespace
