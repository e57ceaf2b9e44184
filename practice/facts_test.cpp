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
      // A clock put back: the try dated earlier counts toward the latest day.
      {"a try dated before the latest",
       {{"2026-12-08", true, 1000}, {"2026-12-09", true, 1000}, {"2026-12-01", false, 1000}},
       0, FactState::MISSED, "2026-12-09"},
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
    // A fact never asked is due on any day at all.
    EXPECT_EQ(record.due(due_from - std::chrono::days(1)), c.tries.empty()) << "due too early";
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
