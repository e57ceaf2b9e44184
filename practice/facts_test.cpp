#include "practice/facts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "practice/testing.h"

namespace {

using std::chrono::sys_days;

TEST(FactOf, TellsTheFactOfEachSingleDigitQuestionAndNoOther) {
  struct Case {
    Question question;
    std::optional<Fact> fact;
  };
  const Case cases[] = {
      {{ADD_1_10, 3, 4, 7}, Fact{ADD_1_10, 3, 4}},
      {{SUB_1_10, 12, 5, 7}, Fact{SUB_1_10, 7, 5}},  // (7 + 5) - 5
      {{MULTIPLY, 9, 1, 9}, Fact{MULTIPLY, 9, 1}},
      {{DIVIDE, 18, 9, 2}, Fact{DIVIDE, 2, 9}},  // (2 * 9) / 9
      {{ADD_10_100, 35, 47, 82}, std::nullopt},
      {{SUB_10_100, 81, 27, 54}, std::nullopt},
      {{MULTIPLY, 7, 8, 55}, std::nullopt},
      {{MULTIPLY, 10, 8, 80}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Fact> fact = fact_of(c.question);
    ASSERT_EQ(fact.has_value(), c.fact.has_value()) << question_text(c.question);
    if (!fact) continue;
    EXPECT_EQ(fact->category, c.fact->category);
    EXPECT_EQ(fact->a, c.fact->a) << question_text(c.question);
    EXPECT_EQ(fact->b, c.fact->b) << question_text(c.question);
    const Question again = question_of(*fact);
    EXPECT_EQ(question_text(again) + "=" + std::to_string(again.answer),
              question_text(c.question) + "=" + std::to_string(c.question.answer));
  }
}

TEST(FactBook, GivesEachFactItsStreakStateAndWhetherItIsDue) {
  // A history of 7 * 8, try by try: its date, right or not, and the time it took.
  struct Try {
    const char* date;
    bool right;
    std::int64_t milliseconds;
  };
  struct Case {
    const char* what;
    std::vector<Try> tries;
    int streak;
    FactState state;
    const char* due_from;  // the first day on which it is due
  };
  const Case cases[] = {
      {"never asked", {}, 0, FactState::NEW, "2026-12-01"},
      {"once right and quick", {{"2026-12-10", true, 2000}}, 1, FactState::LEARNING, "2026-12-11"},
      {"once right but slow", {{"2026-12-10", true, 3001}}, 0, FactState::LEARNING, "2026-12-10"},
      {"right at the fluency time itself", {{"2026-12-10", true, 3000}}, 1, FactState::LEARNING,
       "2026-12-11"},
      {"once wrong", {{"2026-12-10", false, 1000}}, 0, FactState::MISSED, "2026-12-10"},
      {"two days right, with days between",
       {{"2026-12-01", true, 1000}, {"2026-12-08", true, 2500}},
       2, FactState::FLUENT, "2026-12-11"},
      {"three days, twice on one",
       {{"2026-12-08", true, 1000}, {"2026-12-09", true, 1000}, {"2026-12-09", true, 2999},
        {"2026-12-10", true, 1500}},
       3, FactState::FLUENT, "2026-12-17"},
      {"a slow try spoils its day",
       {{"2026-12-08", true, 1000}, {"2026-12-09", true, 1000}, {"2026-12-09", true, 4000},
        {"2026-12-10", true, 1500}},
       1, FactState::LEARNING, "2026-12-11"},
      {"a miss after a streak",
       {{"2026-12-06", true, 1000}, {"2026-12-07", true, 1000}, {"2026-12-08", true, 1000},
        {"2026-12-09", false, 1000}},
       0, FactState::MISSED, "2026-12-09"},
      {"a miss, then right again the same day",
       {{"2026-12-08", true, 1000}, {"2026-12-09", false, 1000}, {"2026-12-09", true, 1000}},
       0, FactState::LEARNING, "2026-12-09"},
      {"four good days, then five",
       {{"2026-12-01", true, 900}, {"2026-12-02", true, 900}, {"2026-12-03", true, 900},
        {"2026-12-04", true, 900}},
       4, FactState::FLUENT, "2026-12-18"},
      {"five good days",
       {{"2026-12-01", true, 900}, {"2026-12-02", true, 900}, {"2026-12-03", true, 900},
        {"2026-12-04", true, 900}, {"2026-12-05", true, 900}},
       5, FactState::FLUENT, "2027-01-04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FactBook book(FLUENT_SECONDS * 1000);
    for (const Try& t : c.tries) {
      book.add(entry_at(std::string(t.date) + "T09:00:00+03:00", SEVEN_TIMES_EIGHT, t.right,
                        t.milliseconds));
    }
    const FactRecord& record = book.record({MULTIPLY, 7, 8});
    EXPECT_EQ(record.tries, static_cast<std::int64_t>(c.tries.size()));
    EXPECT_EQ(record.streak(), c.streak);
    EXPECT_EQ(record.state(), c.state);
    const sys_days due_from = day_of(c.due_from);
    EXPECT_TRUE(record.due(due_from));
    // A fact never asked, or with no streak, is due on any day at all, one before its try too.
    EXPECT_EQ(record.due(due_from - std::chrono::days(1)), c.streak == 0) << "due too early";
  }
}

TEST(FactBook, TakesTriesInTheOrderOfTheirTimesWhereverTheirLinesStand) {
  // A history of 7 * 8, line by line: its time, right or not; every try takes a second.
  struct Try {
    std::string time;
    bool right;
  };
  // The time of the morning of `date` ("2026-12-14") in Moscow.
  const auto morning = [](const char* date) { return std::string(date) + "T09:00:00+03:00"; };
  struct Case {
    const char* what;
    std::vector<Try> tries;
    int streak;
    FactState state;
    const char* last_date;
  };
  std::vector<Try> forty_days;
  for (int day = 1; day <= 40; ++day) {
    forty_days.push_back({time_text({day_of("2026-10-31") + std::chrono::days(day), 9, 0, 0, 180}),
                          true});
  }
  std::vector<Try> forty_days_then_an_old_miss = forty_days;
  forty_days_then_an_old_miss.push_back({morning("2026-10-01"), false});
  const Case cases[] = {
      {"written on the 14th, the 12th and the 13th, all right",
       {{morning("2026-12-14"), true}, {morning("2026-12-12"), true}, {morning("2026-12-13"), true}},
       3, FactState::FLUENT, "2026-12-14"},
      {"the same, the 14th wrong: the latest try is the 14th's",
       {{morning("2026-12-14"), false}, {morning("2026-12-12"), true}, {morning("2026-12-13"), true}},
       0, FactState::MISSED, "2026-12-14"},
      {"a clock put back: a miss dated before two good days",
       {{morning("2026-12-08"), true}, {morning("2026-12-09"), true}, {morning("2026-12-01"), false}},
       2, FactState::FLUENT, "2026-12-09"},
      {"two journals joined, a miss on the 8th between",
       {{morning("2026-12-10"), true}, {morning("2026-12-11"), true}, {morning("2026-12-12"), true},
        {morning("2026-12-05"), true}, {morning("2026-12-06"), true}, {morning("2026-12-08"), false}},
       3, FactState::FLUENT, "2026-12-12"},
      // West by a night: 00:30 in Moscow on the 14th is 21:30 UTC on the 13th, and 17:00 in New
      // York on the 13th, half an hour later, is the latest try, though its date is earlier.
      {"a family travels west, and misses after it",
       {{"2026-12-14T00:30:00+03:00", true}, {"2026-12-13T17:00:00-05:00", false}},
       1, FactState::MISSED, "2026-12-14"},
      {"the same, right after it",
       {{"2026-12-14T00:30:00+03:00", false}, {"2026-12-13T17:00:00-05:00", true}},
       0, FactState::LEARNING, "2026-12-14"},
      {"two tries at one moment: the one written later is the latest",
       {{morning("2026-12-14"), true}, {morning("2026-12-14"), false}},
       0, FactState::MISSED, "2026-12-14"},
      {"forty good days in order", forty_days, 40, FactState::FLUENT, "2026-12-10"},
      // Beyond the days kept one by one, a miss dated before them all ends the streak there.
      {"forty good days, then a miss dated before them all", forty_days_then_an_old_miss,
       static_cast<int>(DAYS_KEPT), FactState::FLUENT, "2026-12-10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FactBook book(FLUENT_SECONDS * 1000);
    for (const Try& t : c.tries) book.add(entry_at(t.time, SEVEN_TIMES_EIGHT, t.right, 1000));
    const FactRecord& record = book.record({MULTIPLY, 7, 8});
    EXPECT_EQ(record.streak(), c.streak);
    EXPECT_EQ(record.state(), c.state);
    EXPECT_EQ(record.latest_day(), day_of(c.last_date));
  }
}

TEST(FactBook, CountsTheLearntFactsOfTheTables) {
  // 2 * 3 and 7 * 8 learnt, right within the time on two days.
  FactBook book(3000);
  for (const char* date : {"2026-12-14", "2026-12-15"}) {
    for (const Question& question : {Question{MULTIPLY, 2, 3, 6}, Question{MULTIPLY, 7, 8, 56}}) {
      book.add(entry_at(std::string(date) + "T09:00:00+03:00", question, true, 1000));
    }
  }
  struct Case {
    const char* tables;
    std::int64_t learnt;
    std::int64_t of;
  };
  const Case cases[] = {
      {"1-9", 2, 81}, {"7", 1, 17}, {"2-5", 1, 81 - 5 * 5}, {"6-9", 1, 81 - 5 * 5}, {"4", 0, 17},
  };
  for (const Case& c : cases) {
    const LearntCount count = book.learnt_count(MULTIPLY, *read_tables(c.tables));
    EXPECT_EQ(count.learnt, c.learnt) << c.tables;
    EXPECT_EQ(count.of, c.of) << c.tables;
  }
  // Sums are of no table: all of their facts count whatever the tables.
  EXPECT_EQ(book.learnt_count(ADD_1_10, *read_tables("7")).of, 81);
}

TEST(FactBook, TellsAFactWithNoStreakDueWhateverItsDate) {
  // Missed on a day still to come, as after a clock set forward by years, and learnt slowly then.
  for (const bool right : {false, true}) {
    FactBook book(3000);
    book.add(entry_at("2099-01-02T09:00:00+03:00", SEVEN_TIMES_EIGHT, right, right ? 5000 : 1000));
    const FactRecord& record = book.record({MULTIPLY, 7, 8});
    EXPECT_EQ(record.streak(), 0);
    EXPECT_TRUE(record.due(day_of("2026-12-15"))) << right;
  }
}

TEST(FactBook, ReadsWholeAndDecimalSecondsAndTheFluencyTimeItIsGiven) {
  // The same journal, with times written whole as journals once were, and to the millisecond.
  const std::string journal = std::string(JOURNAL_HEADER) +
                              "2026-12-09T09:00:00+03:00\t16\t7 * 8\t56\t56\t1\t4\n"
                              "2026-12-10T09:00:00+03:00\t16\t7 * 8\t56\t56\t1\t5.999\n"
                              "2026-12-10T09:00:00+03:00\t16\t9 * 9\t81\t81\t1\t2.999\n"
                              "2026-12-11T09:00:00+03:00\t16\t9 * 9\t81\t81\t1\t3.001\n";
  for (const int seconds : {3, 6}) {
    FactBook book(seconds * 1000);
    for (const JournalEntry& entry : read_journal_text(journal).entries) book.add(entry);
    EXPECT_EQ(book.record({MULTIPLY, 7, 8}).streak(), seconds == 6 ? 2 : 0) << seconds;
    EXPECT_EQ(book.record({MULTIPLY, 9, 9}).streak(), seconds == 6 ? 2 : 0) << seconds;
    EXPECT_EQ(book.record({MULTIPLY, 7, 8}).seconds.median_half_seconds(), 9) << "4 and 5 s";
  }
  // Questions that are no facts leave every record as it was.
  FactBook book(3000);
  book.add(entry_at("2026-12-10T09:00:00+03:00", {ADD_10_100, 35, 47, 82}, false, 1000));
  for (const Category category : TRACKED_BY_FACT) {
    for (int a = 1; a <= FACT_SIDE; ++a) {
      for (int b = 1; b <= FACT_SIDE; ++b) {
        EXPECT_EQ(book.record({category, a, b}).state(), FactState::NEW);
      }
    }
  }
}

}  // namespace
