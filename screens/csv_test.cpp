#include "screens/csv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "practice/testing.h"

namespace {

TEST(DaysCsv, WritesARecordForEachDateAndCategoryEndingInCrLf) {
  struct Case {
    const char* name;
    std::vector<JournalEntry> entries;
    std::string csv;
  };
  const std::string header = "date,category,answers,right,median_seconds\r\n";
  const Case cases[] = {
      {"nothing: the header alone", {}, header},
      {"one answer",
       {answer_on("2026-12-15", SEVEN_TIMES_EIGHT, true, 3)},
       header + "2026-12-15,16,1,1,3\r\n"},
      {"dates ascending and categories by code, whatever the journal's order",
       {answer_on("2026-12-16", EIGHTEEN_BY_NINE, false, 4),
        answer_on("2026-12-16", THREE_PLUS_FOUR, true, 2),
        answer_on("2026-12-15", TWO_DIGIT_SUM, true, 7),
        answer_on("2026-12-15", TWELVE_MINUS_FIVE, true, 1),
        answer_on("2026-12-16", THREE_PLUS_FOUR, true, 3),
        answer_on("2026-12-15", TWO_DIGIT_DIFFERENCE, false, 12),
        answer_on("2026-12-14", SEVEN_TIMES_EIGHT, false, 5)},
       header + "2026-12-14,16,1,0,5\r\n" + "2026-12-15,2,1,1,1\r\n" + "2026-12-15,4,1,1,7\r\n" +
           "2026-12-15,8,1,0,12\r\n" + "2026-12-16,1,2,2,2.5\r\n" + "2026-12-16,32,1,0,4\r\n"},
      {"medians of each date apart",
       {answer_on("2026-12-15", TWO_DIGIT_SUM, true, 1),
        answer_on("2026-12-15", TWO_DIGIT_SUM, false, 2),
        answer_on("2026-12-15", TWO_DIGIT_SUM, true, 10),
        answer_on("2026-12-16", TWO_DIGIT_SUM, true, 10),
        answer_on("2026-12-16", TWO_DIGIT_SUM, true, 0)},
       header + "2026-12-15,4,3,2,2\r\n" + "2026-12-16,4,2,2,5\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        std::string(DAYS_CSV_HEADER) + days_csv_records(counted<ProgressTable>(c.entries).groups()),
        c.csv)
        << c.name;
  }
}

TEST(FactsCsv, WritesARecordForEachFactTriedByCategoryCodeThenItsNumbers) {
  const std::string header =
      "category,question,answer,tries,right,median_seconds,last_date,streak,state,due\r\n";
  // Each fact's tries, out of order in the journal; the whole seconds 2.5 s and 1.9 s took are 2
  // and 1. A two-digit sum is no fact.
  const std::vector<JournalEntry> entries = {
      entry_at("2026-12-12T09:00:00+03:00", SEVEN_TIMES_EIGHT, true, 2500),
      entry_at("2026-12-15T09:00:00+03:00", EIGHTEEN_BY_NINE, true, 2999),
      entry_at("2026-12-14T09:00:00+03:00", {MULTIPLY, 2, 3, 6}, true, 1000),
      entry_at("2026-12-13T09:00:00+03:00", SEVEN_TIMES_EIGHT, true, 1900),
      entry_at("2026-12-14T09:00:00+03:00", TWELVE_MINUS_FIVE, true, 4000),
      entry_at("2026-12-10T09:00:00+03:00", THREE_PLUS_FOUR, true, 1000),
      entry_at("2026-12-14T09:00:00+03:00", TWO_DIGIT_SUM, false, 1000),
      entry_at("2026-12-14T09:00:00+03:00", SEVEN_TIMES_EIGHT, false, 4100),
      entry_at("2026-12-11T09:00:00+03:00", THREE_PLUS_FOUR, true, 1000),
      entry_at("2026-12-14T09:00:00+03:00", {MULTIPLY, 2, 3, 6}, true, 2000),
  };
  FactBook book(3000);
  EXPECT_EQ(facts_csv(book, day_of("2026-12-15")), header) << "nothing tried: the header alone";
  for (const JournalEntry& entry : entries) book.add(entry);
  // On 2026-12-15: 3 + 4 fluent and due from 2026-12-14; 12 - 5 slow, so learning with no streak,
  // and due at once; 2 * 3 learning, due a day after; 7 * 8 missed at its latest try; 18 / 9
  // learning since today, not due before tomorrow.
  EXPECT_EQ(facts_csv(book, day_of("2026-12-15")),
            header + "1,3 + 4,7,2,2,1,2026-12-11,2,fluent,1\r\n" +
                "2,12 - 5,7,1,1,4,2026-12-14,0,learning,1\r\n" +
                "16,2 * 3,6,2,2,1.5,2026-12-14,1,learning,1\r\n" +
                "16,7 * 8,56,3,2,2,2026-12-14,0,missed,1\r\n" +
                "32,18 / 9,2,1,1,2,2026-12-15,1,learning,0\r\n");
  // Two days before, 3 + 4 was not due yet.
  EXPECT_EQ(facts_csv(book, day_of("2026-12-13")).find("1,3 + 4,7,2,2,1,2026-12-11,2,fluent,0\r\n"),
            header.size());
}

TEST(ClassCsv, PutsTheLearnerFirstInTheTablesByDateAndByFact) {
  const std::vector<JournalEntry> entries = {
      answer_on("2026-12-15", SEVEN_TIMES_EIGHT, true, 3),
      answer_on("2026-12-14", THREE_PLUS_FOUR, false, 2),
  };
  EXPECT_EQ(days_csv_records(counted<ProgressTable>(entries).groups(), "Маша"),
            "Маша,2026-12-14,1,1,0,2\r\nМаша,2026-12-15,16,1,1,3\r\n");
  EXPECT_EQ(facts_csv_records(counted<FactBook>(entries, 3000), day_of("2026-12-15"), "Маша"),
            "Маша,1,3 + 4,7,1,0,2,2026-12-14,0,missed,1\r\n"
            "Маша,16,7 * 8,56,1,1,3,2026-12-15,1,learning,0\r\n");
  // The names of the headers' first field.
  EXPECT_EQ(CLASS_DAYS_CSV_HEADER, "learner," + std::string(DAYS_CSV_HEADER));
  EXPECT_EQ(CLASS_FACTS_CSV_HEADER, "learner," + std::string(FACTS_CSV_HEADER));
}

TEST(ClassCsv, WritesATableOfTheLearnersEachWithTheirFactsLearnt) {
  EXPECT_EQ(learners_csv_header(),
            "learner,answers,right,days_last_14,last_date,add_fluent,sub_fluent,mul_fluent,"
            "div_fluent\r\n");
  // 7 * 8 fluent (right within 3 seconds on two days), 3 + 4 missed; and one with no answer.
  const std::vector<JournalEntry> masha = {
      answer_on("2026-11-30", SEVEN_TIMES_EIGHT, true, 1),
      answer_on("2026-12-14", SEVEN_TIMES_EIGHT, true, 1),
      answer_on("2026-12-15", THREE_PLUS_FOUR, false, 1),
  };
  ClassProgress group;
  group.add(counted<LearnerProgress>(masha, 3000, day_of("2026-12-15")), "Маша", 0);
  group.add(LearnerProgress(3000, day_of("2026-12-15")), "Петя", 0);
  EXPECT_EQ(learners_csv_records(group),
            "Маша,3,2,2,2026-12-15,0,0,1,0\r\n"
            "Петя,0,0,0,,0,0,0,0\r\n");
}

TEST(ClassCsv, QuotesANameThatNeedsItAndKeepsASpreadsheetFromTakingOneForAFormula) {
  struct Case {
    const char* name;
    const char* field;
  };
  const Case cases[] = {
      {"Маша Иванова", "Маша Иванова"},
      {"Иванов, Петя", "\"Иванов, Петя\""},
      {"Пётр \"Большой\"", "\"Пётр \"\"Большой\"\"\""},
      {"два\nстроки", "\"два\nстроки\""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-Маша", "'-Маша"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"Маша=", "Маша="},
  };
  const std::vector<JournalEntry> one = {answer_on("2026-12-15", SEVEN_TIMES_EIGHT, true, 3)};
  for (const Case& c : cases) {
    const std::string field = std::string(c.field) + ',';
    EXPECT_EQ(days_csv_records(counted<ProgressTable>(one).groups(), c.name),
              field + "2026-12-15,16,1,1,3\r\n")
        << c.name;
    ClassProgress group;
    group.add(counted<LearnerProgress>(one, 3000, day_of("2026-12-15")), c.name, 0);
    EXPECT_EQ(learners_csv_records(group).substr(0, field.size()), field) << c.name;
  }
}

}  // namespace
