// A category is added by its code and its row in the table, and nothing else: with two more rows
// (new_category/drill/category_table.h), the menu lists them, the drill asks them, the journal
// keeps and reads them, --focus draws them by what the journal knows, and --progress counts them,
// the one tracked fact by fact on the map of facts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "drill/drill.h"
#include "drill/question.h"
#include "drill/random.h"
#include "drill/testing.h"
#include "practice/facts.h"
#include "practice/focus.h"
#include "practice/journal.h"
#include "practice/progress.h"
#include "practice/testing.h"
#include "screens/csv.h"
#include "screens/progress_screen.h"
#include "words/words.h"

namespace {

// A question of each new category: 35 * 47 and (5 + 4) - 4.
constexpr Question TWO_DIGIT_PRODUCT = {TWO_DIGIT_MULTIPLY, 35, 47, 1645};
constexpr Question SMALL_DIFFERENCE = {SMALL_SUBTRACTION_AGAIN, 9, 4, 5};

TEST(NewCategory, TakesItsPlaceInEveryListThatFollowsFromTheTable) {
  EXPECT_EQ(ALL_CATEGORIES, 255);
  EXPECT_EQ(std::vector<Category>(TRACKED_BY_FACT.begin(), TRACKED_BY_FACT.end()),
            (std::vector<Category>{ADD_1_10, SUB_1_10, MULTIPLY, DIVIDE, SMALL_SUBTRACTION_AGAIN}));
  EXPECT_EQ(std::vector<Category>(TRACKED_BY_MISSES.begin(), TRACKED_BY_MISSES.end()),
            (std::vector<Category>{ADD_10_100, SUB_10_100, TWO_DIGIT_MULTIPLY}));
  // The menu lists them by code, with the mask of all of them; the drill asks them.
  MemoryConsole out(WORDS);
  TextInput input("255\n");
  ScriptedDraws draws({5, 5, 8});  // the new subtraction is tested first, and hits
  Tally tally;
  run_drill(test_drill_io(input.input, out.console, draws), tally);
  const std::string written = out.written();
  EXPECT_NE(written.find(console_text(" 32  = Деление\n 64  = Умножение\n 128  = Вычитание 1-10\n"
                                      " 255 = Всё сразу\n")),
            std::string::npos)
      << written;
  EXPECT_NE(written.find(" 15 - 9 = "), std::string::npos) << written;
}

TEST(NewCategory, IsKeptInTheJournalAndReadBack) {
  const JudgedAnswer answers[] = {{TWO_DIGIT_PRODUCT, 1645, true, 4, 4250},
                                  {SMALL_DIFFERENCE, 6, false, 1, 1000}};
  std::string journal(JOURNAL_HEADER);
  for (const JudgedAnswer& answer : answers) {
    journal += journal_line({time_of("2026-12-15T09:00:00+03:00"), answer});
  }
  EXPECT_EQ(journal.substr(JOURNAL_HEADER.size()),
            "2026-12-15T09:00:00+03:00\t64\t35 * 47\t1645\t1645\t1\t4.250\n"
            "2026-12-15T09:00:00+03:00\t128\t9 - 4\t5\t6\t0\t1.000\n");
  // A question out of the new category's rule is no entry.
  journal += "2026-12-15T09:00:00+03:00\t64\t9 * 9\t81\t81\t1\t1.000\n";
  const JournalContents read = read_journal_text(journal);
  ASSERT_EQ(read.entries.size(), 2u);
  EXPECT_EQ(read.entries[0].answer.question.category, TWO_DIGIT_MULTIPLY);
  EXPECT_EQ(read.entries[1].answer.question.category, SMALL_SUBTRACTION_AGAIN);
  EXPECT_EQ(read.skipped, 1u);
}

TEST(NewCategory, IsDrawnByWhatTheJournalKnowsOfIt) {
  // 35 * 47 missed yesterday, and (5 + 4) - 4 missed yesterday among the new subtraction's facts,
  // all the others fluent and not due.
  const std::chrono::sys_days today = day_of("2026-12-15");
  FactBook facts(3000);
  LatestMisses misses;
  misses.add(answer_on("2026-12-14", TWO_DIGIT_PRODUCT, false, 2));
  for (int a = 1; a <= FACT_SIDE; ++a) {
    for (int b = 1; b <= FACT_SIDE; ++b) {
      const Question question = question_of({SMALL_SUBTRACTION_AGAIN, a, b});
      facts.add(answer_on("2026-12-13", question, true, 1));
      facts.add(answer_on("2026-12-14", question, a != 5 || b != 4, 1));
    }
  }
  Random random;
  random.seed(11);
  FocusedQuestions focused(random, facts, misses, {.today = today});
  std::map<std::string, int> asked;
  for (const int mask : {int{TWO_DIGIT_MULTIPLY}, int{SMALL_SUBTRACTION_AGAIN}, ALL_CATEGORIES}) {
    for (int i = 0; i < 3000; ++i) {
      const Question question = focused.next_question(mask).value();
      ASSERT_TRUE(can_be_asked(question)) << question_text(question);
      ASSERT_NE(mask & question.category, 0) << question_text(question);
      ++asked[std::to_string(mask) + " " + question_text(question)];
    }
  }
  // Each miss comes back as often as the gap lets it when its category alone is drilled.
  EXPECT_GT(asked["64 35 * 47"], 100);
  EXPECT_GT(asked["128 9 - 4"], 100);
  EXPECT_GT(asked["255 35 * 47"] + asked["255 9 - 4"], 30);
}

TEST(NewCategory, IsCountedInTheProgressAndShownOnTheMapAndInTheTables) {
  const std::vector<JournalEntry> entries = {
      answer_on("2026-12-14", TWO_DIGIT_PRODUCT, true, 4),
      answer_on("2026-12-15", SMALL_DIFFERENCE, false, 1),
      answer_on("2026-12-15", SEVEN_TIMES_EIGHT, true, 2),
  };
  Progress progress;
  ProgressTable table;
  FactBook facts(3000);
  for (const JournalEntry& entry : entries) {
    progress.add(entry);
    table.add(entry);
    facts.add(entry);
  }
  std::vector<int> categories;
  for (const CategoryProgress& category : progress.by_category()) {
    categories.push_back(category.category);
  }
  EXPECT_EQ(categories, (std::vector<int>{16, 64, 128}));
  EXPECT_EQ(days_csv_records(table.groups()),
            "2026-12-14,64,1,1,4\r\n2026-12-15,16,1,1,2\r\n2026-12-15,128,1,0,1\r\n");
  EXPECT_EQ(facts_csv(facts, day_of("2026-12-15")),
            std::string(FACTS_CSV_HEADER) + "16,7 * 8,56,1,1,2,2026-12-15,1,learning,0\r\n" +
                "128,9 - 4,5,1,0,1,2026-12-15,0,missed,1\r\n");
  // The map of the new subtraction, beside that of the multiplication.
  MemoryConsole out(WORDS);
  print_progress(out.console, progress, facts, 0);
  const std::string screen = out.written();
  EXPECT_NE(screen.find(console_text("  Умножение                           Вычитание 1-10\n")),
            std::string::npos)
      << screen;
  EXPECT_NE(
      screen.find(console_text("  5  · · · · · · · · ·                5  · · · x · · · · ·\n")),
      std::string::npos)
      << screen;
}

}  // namespace
