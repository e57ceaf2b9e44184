/*
 * Tests Progress and ProgressTable by building journal entries with answer_on or entry_at,
 * counting them, and rendering each result as strings so that a whole expected list is compared at
 * once. The Progress tests cover the total, the per-category medians, the latest dates and the
 * ranking of missed questions. The ProgressTable tests cover one whole pass and runs of passes
 * chained through next_pass_after(). They also cover a date-ordered journal whose dates are handed
 * to a callback one by one and then closed by finish().
 */
#include "practice/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "drill/testing.h"
#include "practice/testing.h"

namespace {

// Each helper hands a whole journal to counted and reads one view of the result, so a case is only
// its entries and what it expects.
Tally total_score(const std::vector<JournalEntry>& entries) {
  return counted<Progress>(entries).total();
}
std::vector<CategoryProgress> progress_by_category(const std::vector<JournalEntry>& entries) {
  return counted<Progress>(entries).by_category();
}
std::vector<DayProgress> recent_days(const std::vector<JournalEntry>& entries) {
  return counted<Progress>(entries).recent_days();
}
std::vector<MissedQuestion> most_missed(const std::vector<JournalEntry>& entries) {
  return counted<Progress>(entries).most_missed();
}

// Returns `half_seconds`, none below nothing, as seconds: "5.5".
std::string seconds_of(std::int64_t half_seconds) {
  // Integer division and remainder split the half seconds: 11 gives "5" and ".5", so "5.5"; 8
  // gives "4". A negative count would give a negative remainder, which is why the input must be
  // none below nothing.
  return std::to_string(half_seconds / 2) + (half_seconds % 2 != 0 ? ".5" : "");
}

// Returns the answers of a category as "code: answers/right, median".
std::string shown(const CategoryProgress& progress) {
  // The category is cast to int to print its code, such as 16 for SEVEN_TIMES_EIGHT in the cases
  // below.
  return std::to_string(static_cast<int>(progress.category)) + ": " +
         std::to_string(progress.score.answered()) + "/" + std::to_string(progress.score.correct) +
         ", " + seconds_of(progress.median_half_seconds);
}

TEST(ProgressTotalScore, CountsAnswersAndRightOnes) {
  struct Case {
    std::vector<JournalEntry> entries;
    std::int64_t answers, right;
  };
  // The empty journal gives zero of both; a wrong answer counts as answered but not right; the
  // last case spans two dates and still totals 3 answered, 2 right.
  const Case cases[] = {
      {{}, 0, 0},
      {{answer_on("2026-12-15", THREE_PLUS_FOUR, true, 2)}, 1, 1},
      {{answer_on("2026-12-15", THREE_PLUS_FOUR, false, 2)}, 1, 0},
      {{answer_on("2026-12-14", THREE_PLUS_FOUR, false, 2),
        answer_on("2026-12-15", SEVEN_TIMES_EIGHT, true, 2),
        answer_on("2026-12-15", SEVEN_TIMES_EIGHT, true, 2)},
       3,
       2},
  };
  for (const Case& c : cases) {
    const Tally score = total_score(c.entries);
    EXPECT_EQ(score.answered(), c.answers);
    EXPECT_EQ(score.correct, c.right);
  }
}

TEST(SecondsCounts, KeepsAtMostTheTimesUpToTenMinutesWhateverItCounts) {
  // Twenty thousand answers of different times, counting down: the times above ten minutes count as
  // ten minutes, and those below stay exact.
  SecondsCounts counts;
  // Counting down from 20000 folds every time above 600 into 600, so only the values 1 to 600 stay
  // distinct. The middle two of 20000 answers, the 10000th and 10001st, both fall among the 19401
  // answers at 600, giving 1200 half seconds.
  for (std::int32_t seconds = 20000; seconds > 0; --seconds) counts.add(seconds);
  EXPECT_EQ(counts.different_times(), 600u);
  EXPECT_EQ(counts.median_half_seconds(), 1200);
  SecondsCounts thousand;
  for (std::int32_t seconds = 1; seconds <= 1000; ++seconds) thousand.add(seconds);
  // Sorted, 1000 answers have 500 and 501 as their 500th and 501st; their sum, 1001, is the median
  // in half seconds, that is 500.5 s.
  EXPECT_EQ(thousand.median_half_seconds(), 1001) << "500 and 501 seconds, the middle two";
}

TEST(ProgressByCategory, GivesEachCategoryWithAnswersInTheMenusOrder) {
  struct Case {
    const char* name;
    std::vector<JournalEntry> entries;
    std::vector<std::string> shown;
  };
  // Worked medians: 2, 3, 8 and 100 give a middle of 3 and 8, so 5.5. 2147483647 folds to 600,
  // which with 599 gives 599.5. The most negative int counts as 0, which with 1 gives 0.5. In "all
  // six", 6 and 7 give 6.5.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one answer", {answer_on("2026-12-15", SEVEN_TIMES_EIGHT, true, 3)}, {"16: 1/1, 3"}},
      {"an odd number, its middle one after sorting",
       {answer_on("2026-12-15", SEVEN_TIMES_EIGHT, true, 9),
        answer_on("2026-12-15", SEVEN_TIMES_EIGHT, false, 1),
        answer_on("2026-12-15", SEVEN_TIMES_EIGHT, true, 4)},
       {"16: 3/2, 4"}},
      {"an even number, half way between the middle two",
       {answer_on("2026-12-15", EIGHTEEN_BY_NINE, true, 8),
        answer_on("2026-12-15", EIGHTEEN_BY_NINE, true, 2),
        answer_on("2026-12-15", EIGHTEEN_BY_NINE, false, 3),
        answer_on("2026-12-15", EIGHTEEN_BY_NINE, true, 100)},
       {"32: 4/3, 5.5"}},
      {"an even number whose middle two are equal",
       {answer_on("2026-12-15", THREE_PLUS_FOUR, true, 1),
        answer_on("2026-12-15", THREE_PLUS_FOUR, true, 4),
        answer_on("2026-12-15", THREE_PLUS_FOUR, true, 4),
        answer_on("2026-12-15", THREE_PLUS_FOUR, true, 9)},
       {"1: 4/4, 4"}},
      {"times beyond ten minutes count as ten minutes, and none below nothing",
       {answer_on("2026-12-15", THREE_PLUS_FOUR, true, 2147483647),
        answer_on("2026-12-15", THREE_PLUS_FOUR, true, 599),
        answer_on("2026-12-15", TWELVE_MINUS_FIVE, true, -2147483647 - 1),
        answer_on("2026-12-15", TWELVE_MINUS_FIVE, true, 1)},
       {"1: 2/2, 599.5", "2: 2/2, 0.5"}},
      {"all six, asked in the opposite order over days",
       {answer_on("2026-12-14", EIGHTEEN_BY_NINE, false, 6),
        answer_on("2026-12-14", SEVEN_TIMES_EIGHT, true, 5),
        answer_on("2026-12-15", TWO_DIGIT_DIFFERENCE, true, 4),
        answer_on("2026-12-15", TWO_DIGIT_SUM, false, 3),
        answer_on("2026-12-16", TWELVE_MINUS_FIVE, true, 2),
        answer_on("2026-12-16", THREE_PLUS_FOUR, true, 1),
        answer_on("2026-12-16", EIGHTEEN_BY_NINE, true, 7)},
       {"1: 1/1, 1", "2: 1/1, 2", "4: 1/0, 3", "8: 1/1, 4", "16: 1/1, 5", "32: 2/1, 6.5"}},
      {"only some, the others left out",
       {answer_on("2026-12-15", TWO_DIGIT_DIFFERENCE, true, 4),
        answer_on("2026-12-15", THREE_PLUS_FOUR, false, 3),
        answer_on("2026-12-15", TWO_DIGIT_DIFFERENCE, false, 6)},
       {"1: 1/0, 3", "8: 2/1, 5"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const CategoryProgress& progress : progress_by_category(c.entries)) {
      got.push_back(shown(progress));
    }
    EXPECT_EQ(got, c.shown) << c.name;
  }
}

// Returns answers on `days` days from 2026-12-01 on, in the journal's order: day d has d + 1
// answers, the first of them wrong.
std::vector<JournalEntry> answers_on_days(int days) {
  std::vector<JournalEntry> entries;
  for (int d = 0; d < days; ++d) {
    // Days below the ninth get a leading zero: d = 8 gives "09", and d = 9 gives "10".
    const std::string date = "2026-12-" + std::string(d < 9 ? "0" : "") + std::to_string(d + 1);
    // Answer i of a day is right only when i > 0, so day d shows d + 1 answered and d right.
    for (int i = 0; i <= d; ++i) entries.push_back(answer_on(date, TWO_DIGIT_SUM, i > 0, 3));
  }
  return entries;
}

// Returns the days as "date answers/right".
std::vector<std::string> shown(const std::vector<DayProgress>& days) {
  std::vector<std::string> lines;
  for (const DayProgress& day : days) {
    // Only the first ten characters of the time text are kept, the date as the expectations write
    // it.
    lines.push_back(time_text({day.date, 0, 0, 0, 0}).substr(0, 10) + " " +
                    std::to_string(day.score.answered()) + "/" + std::to_string(day.score.correct));
  }
  return lines;
}

TEST(ProgressRecentDays, GivesTheLatestFourteenDatesWithAnswersOldestFirst) {
  struct Case {
    const char* name;
    std::vector<JournalEntry> entries;
    std::vector<std::string> days;
  };
  // Sixteen days drop the first two, because only RECENT_DAYS dates are kept. The offset case
  // counts both 2026-12-16 answers under the written date. In the clock case, 2026-12-14 arrives
  // after 2026-12-16 but still enters, since fewer than fourteen dates are kept, and the map puts
  // it first.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one day", answers_on_days(1), {"2026-12-01 1/0"}},
      {"three days", answers_on_days(3), {"2026-12-01 1/0", "2026-12-02 2/1", "2026-12-03 3/2"}},
      {"fourteen days: all of them",
       answers_on_days(14),
       {"2026-12-01 1/0", "2026-12-02 2/1", "2026-12-03 3/2", "2026-12-04 4/3", "2026-12-05 5/4",
        "2026-12-06 6/5", "2026-12-07 7/6", "2026-12-08 8/7", "2026-12-09 9/8", "2026-12-10 10/9",
        "2026-12-11 11/10", "2026-12-12 12/11", "2026-12-13 13/12", "2026-12-14 14/13"}},
      {"sixteen days: the first two left out",
       answers_on_days(16),
       {"2026-12-03 3/2", "2026-12-04 4/3", "2026-12-05 5/4", "2026-12-06 6/5", "2026-12-07 7/6",
        "2026-12-08 8/7", "2026-12-09 9/8", "2026-12-10 10/9", "2026-12-11 11/10",
        "2026-12-12 12/11", "2026-12-13 13/12", "2026-12-14 14/13", "2026-12-15 15/14",
        "2026-12-16 16/15"}},
      {"days with gaps, over a new year",
       {answer_on("2025-12-31", TWO_DIGIT_SUM, true, 3),
        answer_on("2026-01-02", TWO_DIGIT_SUM, false, 3),
        answer_on("2026-01-02", TWO_DIGIT_SUM, true, 3),
        answer_on("2026-02-10", TWO_DIGIT_SUM, true, 3)},
       {"2025-12-31 1/1", "2026-01-02 2/1", "2026-02-10 1/1"}},
      {"the date as written, whatever the offset: 23:30 and 00:30 the same moment",
       {answer_on("2026-12-15", TWO_DIGIT_SUM, true, 3, "23:30:00+03:00"),
        answer_on("2026-12-16", TWO_DIGIT_SUM, true, 3, "00:30:00+04:00"),
        answer_on("2026-12-16", TWO_DIGIT_SUM, false, 3, "00:30:00-05:00")},
       {"2026-12-15 1/1", "2026-12-16 2/1"}},
      {"a clock put back: dates ordered by the calendar",
       {answer_on("2026-12-15", TWO_DIGIT_SUM, true, 3),
        answer_on("2026-12-16", TWO_DIGIT_SUM, true, 3),
        answer_on("2026-12-14", TWO_DIGIT_SUM, false, 3),
        answer_on("2026-12-16", TWO_DIGIT_SUM, false, 3)},
       {"2026-12-14 1/0", "2026-12-15 1/1", "2026-12-16 2/1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(recent_days(c.entries)), c.days) << c.name;
  }
  // Sixteen days backwards in the journal: still the latest fourteen, oldest first.
  std::vector<JournalEntry> backwards = answers_on_days(16);
  // Reversed, the journal starts at day 16. Once fourteen dates are kept, each older date fails
  // the test against the earliest kept one and is skipped, so the result matches the forward
  // order.
  std::reverse(backwards.begin(), backwards.end());
  EXPECT_EQ(shown(recent_days(backwards)), shown(recent_days(answers_on_days(16))));
}

// Returns the questions as "text = answer: misses".
std::vector<std::string> shown(const std::vector<MissedQuestion>& questions) {
  std::vector<std::string> lines;
  for (const MissedQuestion& q : questions) {
    lines.push_back(q.question + " = " + std::to_string(q.answer) + ": " +
                    std::to_string(q.misses));
  }
  return lines;
}

TEST(ProgressMostMissed, RanksByMissesThenByTheLatestMiss) {
  const std::string day = "2026-12-15";
  struct Case {
    const char* name;
    std::vector<JournalEntry> entries;
    std::vector<std::string> missed;
  };
  // Ties go to the larger entry number of the latest miss, and right answers also advance that
  // number. In "as often", 35 + 47 was last missed at entry 4 and 81 - 27 at entry 3. In the
  // category case, both subtractions share one key of sign and numbers, so they count as 12 - 5
  // with 2 misses. It then ranks after 35 + 47, whose latest miss is later.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"nothing missed",
       {answer_on(day, THREE_PLUS_FOUR, true, 1), answer_on(day, SEVEN_TIMES_EIGHT, true, 1)},
       {}},
      {"right answers do not count against a question",
       {answer_on(day, SEVEN_TIMES_EIGHT, false, 1), answer_on(day, SEVEN_TIMES_EIGHT, true, 1),
        answer_on(day, SEVEN_TIMES_EIGHT, true, 1), answer_on(day, THREE_PLUS_FOUR, false, 1),
        answer_on(day, THREE_PLUS_FOUR, false, 1)},
       {"3 + 4 = 7: 2", "7 * 8 = 56: 1"}},
      {"most misses first, wherever they stand",
       {answer_on(day, EIGHTEEN_BY_NINE, false, 1), answer_on(day, TWO_DIGIT_SUM, false, 1),
        answer_on(day, EIGHTEEN_BY_NINE, false, 1), answer_on(day, TWO_DIGIT_DIFFERENCE, false, 1),
        answer_on(day, EIGHTEEN_BY_NINE, false, 1), answer_on(day, TWO_DIGIT_DIFFERENCE, false, 1)},
       {"18 / 9 = 2: 3", "81 - 27 = 54: 2", "35 + 47 = 82: 1"}},
      {"as often: the latest miss first, not the first miss",
       {answer_on(day, TWO_DIGIT_SUM, false, 1), answer_on(day, TWO_DIGIT_DIFFERENCE, false, 1),
        answer_on(day, TWO_DIGIT_DIFFERENCE, false, 1), answer_on(day, TWO_DIGIT_SUM, false, 1),
        answer_on(day, TWO_DIGIT_SUM, true, 1)},
       {"35 + 47 = 82: 2", "81 - 27 = 54: 2"}},
      {"as often: a right answer after a miss changes nothing",
       {answer_on(day, TWO_DIGIT_DIFFERENCE, false, 1), answer_on(day, TWO_DIGIT_SUM, false, 1),
        answer_on(day, TWO_DIGIT_DIFFERENCE, true, 1)},
       {"35 + 47 = 82: 1", "81 - 27 = 54: 1"}},
      {"one question whatever its category",
       {answer_on(day, TWELVE_MINUS_FIVE, false, 1),
        answer_on(day, {SUB_10_100, 12, 5, 7}, false, 1), answer_on(day, TWO_DIGIT_SUM, false, 1),
        answer_on(day, TWO_DIGIT_SUM, false, 1), answer_on(day, THREE_PLUS_FOUR, false, 1)},
       {"35 + 47 = 82: 2", "12 - 5 = 7: 2", "3 + 4 = 7: 1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(most_missed(c.entries)), c.missed) << c.name;
  }
}

TEST(ProgressMostMissed, GivesNoMoreThanTen) {
  // Questions 1 * 1 to 1 * 12, question k missed k times, and 1 * 1 once more at the end: the ten
  // most missed are 1 * 12 to 1 * 3, and 1 * 1 and 1 * 2, missed twice each, are left out.
  std::vector<JournalEntry> entries;
  // Question 1 * k is missed k times, so 1 * 12 leads with 12 misses.
  for (std::int32_t k = 1; k <= 12; ++k) {
    for (std::int32_t i = 0; i < k; ++i) {
      entries.push_back(answer_on("2026-12-15", {MULTIPLY, 1, k, k}, false, 1));
    }
  }
  // This extra miss brings 1 * 1 to two misses, a tie with 1 * 2; both stay below the 3 misses of
  // 1 * 3, the tenth shown.
  entries.push_back(answer_on("2026-12-16", {MULTIPLY, 1, 1, 1}, false, 1));
  EXPECT_EQ(
      shown(most_missed(entries)),
      (std::vector<std::string>{"1 * 12 = 12: 12", "1 * 11 = 11: 11", "1 * 10 = 10: 10",
                                "1 * 9 = 9: 9", "1 * 8 = 8: 8", "1 * 7 = 7: 7", "1 * 6 = 6: 6",
                                "1 * 5 = 5: 5", "1 * 4 = 4: 4", "1 * 3 = 3: 3"}));
}

// Returns `groups` as "day category: answers/right, median".
std::vector<std::string> shown(const ProgressTable::Groups& table_groups) {
  std::vector<std::string> groups;
  for (const auto& [key, group] : table_groups) {
    // The date prints as its count of days since 1970.
    groups.push_back(std::to_string(key.first.time_since_epoch().count()) + " " +
                     std::to_string(static_cast<int>(key.second)) + ": " +
                     std::to_string(group.score.answered()) + "/" +
                     std::to_string(group.score.correct) + ", " +
                     seconds_of(group.seconds.median_half_seconds()));
  }
  return groups;
}

TEST(ProgressTable, CountsTheAnswersOfEachDateAndCategoryApart) {
  const std::vector<JournalEntry> entries = {
      answer_on("2026-12-16", EIGHTEEN_BY_NINE, false, 4),
      answer_on("2026-12-15", TWO_DIGIT_SUM, true, 1),
      answer_on("2026-12-15", TWO_DIGIT_SUM, false, 2),
      answer_on("2026-12-16", TWO_DIGIT_SUM, true, 10),
      answer_on("2026-12-15", TWO_DIGIT_SUM, true, 10),
  };
  // Days since 1970: 2026-12-15 is day 20802. Dates ascending, then categories by code.
  EXPECT_EQ(shown(counted<ProgressTable>(entries).groups()),
            (std::vector<std::string>{"20802 4: 3/2, 2", "20803 4: 1/1, 10", "20803 32: 1/0, 4"}));
}

TEST(ProgressTable, CountsAsManyDatesAsItsMemoryHoldsAndTheRestInTheNextPasses) {
  // A hundred dates in no order, three answers of two categories on each, of many times.
  std::vector<JournalEntry> entries;
  // Since 37 and 100 share no factor, i * 37 % 100 visits each of the hundred day offsets once per
  // hundred values of i. Each date therefore gets three answers, from i, i + 100 and i + 200.
  for (int i = 0; i < 300; ++i) {
    const std::string date = time_text(
        {std::chrono::year_month_day(day_of("2026-01-01") + std::chrono::days(i * 37 % 100)), 9, 0,
         0, 180});
    // Answers from i below 100 and from 200 up are THREE_PLUS_FOUR, and those from 100 to 199 are
    // TWO_DIGIT_SUM, so each date has two groups: 200 in all.
    entries.push_back(entry_at(date, i / 100 % 2 == 0 ? THREE_PLUS_FOUR : TWO_DIGIT_SUM, i % 3 != 0,
                               std::int64_t{i % 41} * 1000));
  }
  const std::vector<std::string> whole = shown(counted<ProgressTable>(entries).groups());
  ASSERT_EQ(whole.size(), 200u);
  // In passes of a few kilobytes: the same groups, pass after pass, each ascending.
  for (const std::size_t bytes : {std::size_t{2000}, std::size_t{5000}, std::size_t{1}}) {
    std::vector<std::string> in_passes;
    std::optional<std::chrono::sys_days> after;
    int passes = 0;
    // Each pass starts after the date that next_pass_after() returns, one day before the first
    // date left over. The cap of 1000 passes stops a loop that would never end.
    do {
      ProgressTable table(after, bytes);
      for (const JournalEntry& entry : entries) table.add(entry);
      const std::vector<std::string> groups = shown(table.groups());
      // Because the earliest date is never dropped, an empty pass would mean that dates were lost.
      ASSERT_FALSE(groups.empty()) << "a pass that counts nothing";
      in_passes.insert(in_passes.end(), groups.begin(), groups.end());
      after = table.next_pass_after();
      ++passes;
    } while (after && passes < 1000);
    EXPECT_EQ(in_passes, whole) << bytes;
    EXPECT_GT(passes, 1) << bytes;
  }
  // With the memory of a real table, one pass.
  ProgressTable one;
  for (const JournalEntry& entry : entries) one.add(entry);
  EXPECT_FALSE(one.next_pass_after());
  EXPECT_FALSE(one.in_date_order());
}

TEST(ProgressTable, HandsOnTheDatesOfAJournalInDateOrderOneByOne) {
  // Two hundred dates in order, two categories on each; a first pass of little memory, and the
  // rest date by date.
  std::vector<JournalEntry> entries;
  // i / 3 gives 200 dates of three answers each; the first of each three is THREE_PLUS_FOUR and
  // the other two TWO_DIGIT_SUM, so 400 groups.
  for (int i = 0; i < 600; ++i) {
    const std::string date = time_text(
        {std::chrono::year_month_day(day_of("2026-01-01") + std::chrono::days(i / 3)), 9, 0, 0, 0});
    entries.push_back(entry_at(date, i % 3 == 0 ? THREE_PLUS_FOUR : TWO_DIGIT_SUM, i % 4 != 0,
                               std::int64_t{i % 7} * 1000));
  }
  const std::vector<std::string> whole = shown(counted<ProgressTable>(entries).groups());
  ASSERT_EQ(whole.size(), 400u);
  // A 3000-byte first pass keeps only the earliest dates and leaves the rest for the next pass,
  // while noting that the journal is in date order.
  ProgressTable first(std::nullopt, 3000);
  for (const JournalEntry& entry : entries) first.add(entry);
  EXPECT_TRUE(first.in_date_order());
  ASSERT_TRUE(first.next_pass_after());
  std::vector<std::string> handed = shown(first.groups());
  int hands = 0;
  // The callback table clears its groups each time a later date begins, so each hand-on holds one
  // date, and its memory stays within one date's groups.
  ProgressTable rest(first.next_pass_after(), [&](const ProgressTable::Groups& groups) {
    EXPECT_EQ(groups.begin()->first.first, groups.rbegin()->first.first) << "one date at a time";
    const std::vector<std::string> these = shown(groups);
    handed.insert(handed.end(), these.begin(), these.end());
    ++hands;
  });
  for (const JournalEntry& entry : entries) rest.add(entry);
  // Without finish(), the last date would stay in the table and never be handed on, so the
  // comparison with the whole table would fail.
  rest.finish();
  EXPECT_EQ(handed, whole);
  EXPECT_GT(hands, 100);
  EXPECT_TRUE(rest.groups().empty());
}

}  // namespace
