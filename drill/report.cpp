#include "drill/report.h"

#include "words/words.h"

ResponseTimes sum_response_times(const Tally& tally) {
  return {tally.total_seconds, tally.total_seconds / tally.answered()};
}

void print_report(Console& console, const Tally& tally) {
  const ResponseTimes times = sum_response_times(tally);
  console.print_text(REPORT_RIGHT);
  console.print_number(REPORT_RIGHT_NUMBER, tally.correct);
  console.print_text(REPORT_WRONG);
  console.print_number(REPORT_WRONG_NUMBER, tally.wrong);
  console.print_text(REPORT_PERCENT);
  console.print_number(REPORT_PERCENT_NUMBER, percent_correct(tally.correct, tally.answered()));
  console.print_text(REPORT_TOTAL_TIME);
  console.print_number(REPORT_SECONDS_NUMBER, times.total);
  console.print_text(agreeing(REPORT_SECONDS_FORMS, times.total));
  console.print_text(REPORT_AVERAGE_TIME);
  console.print_number(REPORT_SECONDS_NUMBER, times.average);
  console.print_text(agreeing(REPORT_AVERAGE_SECONDS_FORMS, times.average));
}
