#include "practice/class_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/testing.h"

namespace {

// Returns the entries that make `question` fluent: right within a second on two days.
std::vector<JournalEntry> fluent(const Question& question) {
  return {answer_on("2026-12-01", question, true, 1), answer_on("2026-12-02", question, true, 1)};
}

// Returns `a` and then `b`.
std::vector<JournalEntry> joined(std::vector<JournalEntry> a, const std::vector<JournalEntry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Returns the progress of `entries`, fluent within 3 seconds, on 2026-12-15.
LearnerProgress progress_of(const std::vector<JournalEntry>& entries) {
  return counted<LearnerProgress>(entries, 3000, day_of("2026-12-15"));
}

TEST(LearnerProgress, SummarisesAnswersDaysLatelyTheLastDayAndTheFactsLearnt) {
  // Out of order: the last day is the latest, whatever the journal's order. Of the days with
  // answers 2026-12-02 to 2026-12-15 are the last 14; 2026-12-01 is before them, and a day after
  // today (a clock put forward) is no day of the last 14 either.
  const std::vector<JournalEntry> entries =
      joined(joined(fluent(SEVEN_TIMES_EIGHT), fluent(THREE_PLUS_FOUR)),
             {answer_on("2026-12-15", TWO_DIGIT_SUM, false, 5),
              answer_on("2026-12-14", EIGHTEEN_BY_NINE, true, 9),
              answer_on("2026-12-15", TWO_DIGIT_SUM, true, 5),
              answer_on("2026-12-17", TWELVE_MINUS_FIVE, false, 1),
              answer_on("2026-12-10", SEVEN_TIMES_EIGHT, true, 1)});
  const LearnerSummary summary = progress_of(entries).summary("Маша", 2);
  EXPECT_EQ(summary.name, "Маша");
  EXPECT_EQ(summary.score.answered(), 9);
  EXPECT_EQ(summary.score.correct, 7);
  // 2026-12-02, 10, 14 and 15.
  EXPECT_EQ(summary.days_lately, 4);
  ASSERT_TRUE(summary.last_day.has_value());
  EXPECT_EQ(*summary.last_day, day_of("2026-12-17"));
  // By TRACKED_BY_FACT: addition, subtraction, multiplication, division.
  EXPECT_EQ(summary.fluent, (decltype(summary.fluent){1, 0, 1, 0}));
  EXPECT_EQ(summary.skipped, 2u);

  const LearnerSummary none = progress_of({}).summary("Петя", 0);
  EXPECT_EQ(none.score.answered(), 0);
  EXPECT_EQ(none.days_lately, 0);
  EXPECT_FALSE(none.last_day.has_value());
  EXPECT_EQ(none.fluent, (decltype(none.fluent){}));
}

TEST(ClassProgress, CountsTheLearnersWhoHaveNotLearntEachFact) {
  // Of three learners, Аня knows 7 * 8 and 2 * 3, Боря 7 * 8, and Вика has tried 3 + 4 alone.
  const Question two_times_three = {MULTIPLY, 2, 3, 6};
  ClassProgress group;
  group.add(progress_of(joined(fluent(SEVEN_TIMES_EIGHT), fluent(two_times_three))), "Аня", 0);
  group.add(progress_of(fluent(SEVEN_TIMES_EIGHT)), "Боря", 1);
  group.add(progress_of({answer_on("2026-12-15", THREE_PLUS_FOUR, false, 1)}), "Вика", 0);

  ASSERT_EQ(group.learners().size(), 3u);
  EXPECT_EQ(group.learners()[1].name, "Боря");
  EXPECT_EQ(group.learners()[1].skipped, 1u);
  EXPECT_EQ(group.not_learnt({MULTIPLY, 7, 8}), 1u);
  EXPECT_EQ(group.not_learnt({MULTIPLY, 2, 3}), 2u);
  EXPECT_EQ(group.not_learnt({MULTIPLY, 9, 9}), 3u);
  EXPECT_EQ(group.not_learnt({ADD_1_10, 3, 4}), 3u);
  EXPECT_TRUE(group.tried(MULTIPLY));
  EXPECT_TRUE(group.tried(ADD_1_10));
  EXPECT_FALSE(group.tried(SUB_1_10));
  EXPECT_FALSE(group.tried(DIVIDE));

  // Of the categories tried, all three learners lack every fact but two: addition's first, in the
  // order of the codes and the numbers, then multiplication's; none of subtraction or division.
  const std::vector<FactNotLearnt> most = group.most_not_learnt();
  ASSERT_EQ(most.size(), MOST_NOT_LEARNT);
  for (std::size_t i = 0; i < most.size(); ++i) {
    EXPECT_EQ(most[i].learners, 3u);
    EXPECT_EQ(most[i].fact.category, ADD_1_10);
    EXPECT_EQ(most[i].fact.a, i < 9 ? 1 : 2);
    EXPECT_EQ(most[i].fact.b, i < 9 ? static_cast<int>(i) + 1 : 1);
  }
}

TEST(ClassProgress, NamesNoFactThatEveryLearnerHasLearnt) {
  // Two learners who know 7 * 8 and 2 * 3, and one of them 4 * 5 as well: every other fact of the
  // multiplication is known by none, and 4 * 5 comes after them all.
  const Question two_times_three = {MULTIPLY, 2, 3, 6};
  const Question four_times_five = {MULTIPLY, 4, 5, 20};
  const std::vector<JournalEntry> both = joined(fluent(SEVEN_TIMES_EIGHT), fluent(two_times_three));
  ClassProgress group;
  group.add(progress_of(both), "Аня", 0);
  group.add(progress_of(joined(both, fluent(four_times_five))), "Боря", 0);
  const std::vector<FactNotLearnt> most = group.most_not_learnt();
  ASSERT_EQ(most.size(), MOST_NOT_LEARNT);
  for (const FactNotLearnt& fact : most) {
    EXPECT_EQ(fact.learners, 2u);
    EXPECT_FALSE(fact.fact.a == 7 && fact.fact.b == 8);
    EXPECT_FALSE(fact.fact.a == 2 && fact.fact.b == 3);
  }

  // A learner who knows every fact of the multiplication but 7 * 8: that one alone is named.
  std::vector<JournalEntry> all_but_one;
  for (int a = 1; a <= FACT_SIDE; ++a) {
    for (int b = 1; b <= FACT_SIDE; ++b) {
      if (a != 7 || b != 8) all_but_one = joined(all_but_one, fluent({MULTIPLY, a, b, a * b}));
    }
  }
  ClassProgress nearly;
  nearly.add(progress_of(all_but_one), "Аня", 0);
  const std::vector<FactNotLearnt> one = nearly.most_not_learnt();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].fact.a * 10 + one[0].fact.b, 78);
  EXPECT_EQ(one[0].learners, 1u);

  // A class that has tried no fact has none to name.
  ClassProgress learnt;
  learnt.add(progress_of({}), "Аня", 0);
  EXPECT_TRUE(learnt.most_not_learnt().empty());
  EXPECT_FALSE(learnt.tried(MULTIPLY));
}

}  // namespace
