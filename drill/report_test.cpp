#include "drill/report.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/test_streams.h"

namespace {

// Returns a tally whose answers took `times` seconds, the first `correct` of them right.
std::unique_ptr<Tally> tally_of(std::int32_t correct, const std::vector<std::int32_t>& times) {
  auto tally = std::make_unique<Tally>();
  for (std::size_t i = 0; i < times.size(); ++i) {
    record_answer(*tally, static_cast<std::int32_t>(i) < correct, times[i]);
  }
  return tally;
}

TEST(PercentCorrect, RoundsDown) {
  struct Case {
    std::int32_t correct, answered, expected;
  };
  const Case cases[] = {
      {0, 0, 0},    {10, 10, 100},      {0, 10, 0},         {2, 3, 66},    {1, 3, 33},
      {19, 30, 63}, {43690, 65535, 66}, {65534, 65535, 99}, {1, 65535, 0}, {65535, 65535, 100},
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

TEST(SumResponseTimes, NeverOverflows) {
  auto tally = tally_of(0, std::vector<std::int32_t>(MAX_QUESTIONS, 2147483647));
  const ResponseTimes all = sum_response_times(*tally);
  EXPECT_EQ(all.total, std::int64_t{2147483647} * MAX_QUESTIONS);
  EXPECT_EQ(all.average, 2147483647);
}

TEST(RecordAnswer, StoresEachTimeByAnswerNumberWhateverTheVerdict) {
  const std::vector<std::int32_t> times = {4, 0, -3, 9, 2};
  auto tally = tally_of(2, times);
  EXPECT_EQ(tally->correct, 2);
  EXPECT_EQ(tally->wrong, 3);
  for (std::size_t i = 0; i < times.size(); ++i) EXPECT_EQ(tally->response_times[i], times[i]);
  EXPECT_EQ(tally->response_times[times.size()], 0) << "a slot not yet answered stays zero";
  EXPECT_EQ(sum_response_times(*tally).total, 12);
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
  close_stream(out);
}

}  // namespace
