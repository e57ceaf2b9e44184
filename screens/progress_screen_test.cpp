/*
 * Checks the whole progress screen by writing it to a MemoryConsole and comparing the text with
 * what is expected, byte for byte. The map of facts is not spelled out here: it is built by
 * fact_maps_of and spliced into the expected text. The test also covers an empty journal, and a
 * journal with one right answer on a fact that no map tracks.
 */
#include "screens/progress_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/testing.h"
#include "screens/fact_map.h"
#include "words/words.h"

namespace {

// Returns the map of facts that print_fact_maps writes of `entries`, which must have one.
std::string fact_maps_of(const std::vector<JournalEntry>& entries) {
  MemoryConsole out(WORDS);
  print_fact_maps(out.console, counted<FactBook>(entries, 3000));
  const std::string maps = out.written();
  // Without this check, an empty map would make the spliced text in the test below match with no
  // map at all.
  EXPECT_NE(maps.find(console_text("Карта примеров:")), std::string::npos);
  return maps;
}

// The expected 66% for 4 right of 6 shows the share is cut down, not rounded.
TEST(PrintProgress, ShowsTheScoreEachCategoryTheMapTheLastDaysAndTheQuestionsMissedMost) {
  // Two days: three right of four on the first, one of two on the second.
  const std::vector<JournalEntry> entries = {
      answer_on("2026-12-14", SEVEN_TIMES_EIGHT, true, 3),
      answer_on("2026-12-14", SEVEN_TIMES_EIGHT, false, 6),
      answer_on("2026-12-14", THREE_PLUS_FOUR, true, 1),
      answer_on("2026-12-14", EIGHTEEN_BY_NINE, true, 4),
      answer_on("2026-12-15", SEVEN_TIMES_EIGHT, false, 5),
      answer_on("2026-12-15", THREE_PLUS_FOUR, true, 2),
  };
  MemoryConsole out(WORDS);
  print_progress(out.console, counted<Progress>(entries), counted<FactBook>(entries, 3000), 2);
  // The expected bars use whatever the console shows, blocks or "#", so the test holds on either
  // kind of console.
  const std::string block = out.console.shows(BAR_BLOCK) ? "█" : "#";
  const auto bar = [&block](int cells) {
    std::string drawn;
    for (int i = 0; i < cells; ++i) drawn += block;
    // This matches print_recent_days. With 3 right of 4 there are 3 * 20 / 4 = 15 cells and 20 -
    // 15 + 2 = 7 blanks.
    return drawn + std::string(20 - cells + 2, ' ');
  };
  // The medians are the middle times: 1 and 2 seconds give 1,5 with its decimal comma, and 3, 6
  // and 5 seconds give 5.
  EXPECT_EQ(out.written(),
            console_text("Ответов всего: 6, верных: 66%.\n"
                         "\n"
                         "По разделам:\n"
                         "  Сложение 1-10     ответов: 2, верных: 100%, медиана: 1,5 с\n"
                         "  Умножение         ответов: 3, верных: 33%, медиана: 5 с\n"
                         "  Деление           ответов: 1, верных: 100%, медиана: 4 с\n") +
                fact_maps_of(entries) +
                console_text("\n"
                             "Последние дни с ответами:\n"
                             "  2026-12-14  " +
                             bar(15) +
                             "ответов: 4, верных: 75%\n"
                             "  2026-12-15  " +
                             bar(10) +
                             "ответов: 2, верных: 50%\n"
                             "\n"
                             "Чаще всего ошибки:\n"
                             "  7 * 8 = 56, ошибок: 2\n"
                             "\n"
                             "Не удалось прочитать строк журнала: 2.\n"));

  MemoryConsole empty(WORDS);
  // With no answers and nothing skipped, only the no-answers line is written.
  print_progress(empty.console, Progress{}, FactBook(3000), 0);
  EXPECT_EQ(empty.written(), console_text("В журнале пока нет ответов.\n"));

  // Nothing missed, no fact tried: no heading over an empty list, and no map.
  const std::vector<JournalEntry> right_ones = {answer_on("2026-12-15", TWO_DIGIT_SUM, true, 2)};
  MemoryConsole right(WORDS);
  // A single right answer gives a full bar: 1 * 20 / 1 = 20 cells and two blanks.
  print_progress(right.console, counted<Progress>(right_ones), counted<FactBook>(right_ones, 3000),
                 0);
  EXPECT_EQ(right.written(),
            console_text("Ответов всего: 1, верных: 100%.\n"
                         "\n"
                         "По разделам:\n"
                         "  Сложение 10-100   ответов: 1, верных: 100%, медиана: 2 с\n"
                         "\n"
                         "Последние дни с ответами:\n"
                         "  2026-12-15  " +
                         bar(20) + "ответов: 1, верных: 100%\n"));
}

}  // namespace
