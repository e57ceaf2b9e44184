#include "drill/report.h"

#include "console/console.h"

namespace {

// The report's number formats.
constexpr ConsoleFormat CORRECT_FORMAT = "%d. ";
constexpr ConsoleFormat WRONG_FORMAT = "%d.\n";
constexpr ConsoleFormat PERCENT_FORMAT = "%d%%.\n";
constexpr ConsoleFormat SECONDS_FORMAT = "%d";

}  // namespace

ResponseTimes sum_response_times(const Tally& tally) {
  // The total is kept in 64 bits as the answers are recorded: it holds the sum of any 65535
  // times without overflow, and a report costs the same after answer 10 as after 65530.
  const std::int32_t answered = tally.correct + tally.wrong;
  return {tally.total_seconds, static_cast<std::int32_t>(tally.total_seconds / answered)};
}

std::int32_t percent_correct(std::int32_t correct, std::int32_t answered) {
  if (answered == 0) return 0;
  // In whole numbers this is the floor of the exact quotient, as the counts are never negative.
  return static_cast<std::int32_t>(std::int64_t{correct} * 100 / answered);
}

void print_report(std::FILE* out, const Tally& tally) {
  const ResponseTimes times = sum_response_times(tally);
  print_console_text(out, u"Правельных : ");
  print_console_number(out, CORRECT_FORMAT, tally.correct);
  print_console_text(out, u"Неправельных : ");
  print_console_number(out, WRONG_FORMAT, tally.wrong);
  print_console_text(out, u"Процент праельных : ");
  print_console_number(out, PERCENT_FORMAT,
                       percent_correct(tally.correct, tally.correct + tally.wrong));
  print_console_text(out, u"Времени ушло : ");
  print_console_number(out, SECONDS_FORMAT, times.total);
  print_console_text(out, u" секунд. ");
  print_console_text(out, u"На один ответ : ");
  print_console_number(out, SECONDS_FORMAT, times.average);
  print_console_text(out, u" секунды.\n\n");
}
