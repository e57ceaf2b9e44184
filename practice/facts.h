// What the learner knows of every fact, from the journal.
//
// A fact is one question of a category tracked fact by fact (TRACKED_BY_FACT: the four
// single-digit categories), 81 each, for a and b from 1 to 9: a + b, (a + b) - b, a * b and
// (a * b) / b. Its state follows from its tries, with the fluency time T (3 seconds unless the
// learner sets another):
// - its streak is the number of days with tries, counting back from the latest, on which every
//   try of it was right within T; it stops at the first day with a miss or a slower try;
// - it is new when never asked, missed when its latest try was wrong, learning with a streak of
//   0 or 1 and its latest try right, and fluent with a streak of 2 or more;
// - it is due again once the days since its latest day with tries reach the interval for its
//   streak: at once for 0, then 1, 3, 7, 14 days, and 30 days for 5 or more.
//
// Tries are taken in the order of their times, wherever their lines stand, as when two journals
// are joined, a clock is put back or a family travels west: the latest try is the one of the
// latest moment (its time and offset), and a try's day is the date written in its time. A fact
// keeps its latest DAYS_KEPT days with tries one by one, more than any streak that changes its
// state or when it is due; a try dated before all of them, in a full window, may only end a
// longer streak, which is then counted no further back than those days.
#pragma once

#include <array>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "drill/drill.h"
#include "drill/question.h"
#include "drill/tables.h"
#include "practice/journal.h"
#include "practice/seconds_counts.h"

// The facts of a category: a and b each from 1 to FACT_SIDE.
constexpr std::size_t FACTS_PER_CATEGORY = FACT_SIDE * FACT_SIDE;

// The fluency time unless the learner sets another, and the times the learner may set.
constexpr int FLUENT_SECONDS = 3;
constexpr int FLUENT_SECONDS_LEAST = 1;
constexpr int FLUENT_SECONDS_MOST = 60;

// One fact: a question of a category tracked fact by fact, as its operands a and b.
struct Fact {
  Category category;
  int a;  // the first number of a sum or a product, the answer of a difference or a quotient
  int b;  // the second number shown
};

// Returns the fact that `question` asks, when it is one: a question that the drill asks in a
// category tracked fact by fact.
std::optional<Fact> fact_of(const Question& question);

// Returns the question that asks `fact`.
Question question_of(const Fact& fact);

// The state of a fact.
enum class FactState { NEW, MISSED, LEARNING, FLUENT };

// How many states there are.
constexpr std::size_t FACT_STATES = 4;

// How many of a fact's latest days with tries it keeps one by one.
constexpr std::size_t DAYS_KEPT = 32;

// One day with tries of a fact.
struct TriedDay {
  std::int32_t day;  // the date written in the tries' times, in days since 1970-01-01
  bool good;         // every try on it was right within the fluency time
};

// What the journal tells of one fact.
struct FactRecord {
  std::int64_t tries = 0;
  std::int64_t correct = 0;  // its tries that were right
  SecondsCounts seconds;     // the whole seconds of its tries
  // The moment of its latest try, and whether that try was right.
  std::int64_t latest_instant = INT64_MIN;
  bool latest_correct = false;
  // Its latest days with tries, the oldest first, and how many good days come just before the
  // oldest of them, back to one that was not good.
  std::array<TriedDay, DAYS_KEPT> days{};
  std::size_t days_kept = 0;
  int good_days_before = 0;

  // Counts a try on `day` at the moment `instant`, right (`correct`) or not, and `good` when it
  // was right within the fluency time, that took `seconds`.
  void add_try(std::chrono::sys_days day, std::int64_t instant, bool correct, bool good,
               std::int32_t seconds);

  // Returns the date of its latest day with tries.
  std::chrono::sys_days latest_day() const;

  // Returns its streak: the days with tries, counting back from the latest, on which every try
  // was right within the fluency time.
  int streak() const;

  // Returns its state.
  FactState state() const;

  // Returns true when it is due on `today`: new, with no streak, or the days since its latest
  // day with tries reach the interval for its streak.
  bool due(std::chrono::sys_days today) const;

 private:
  // Keeps `day` as the latest kept, the oldest kept given up when all DAYS_KEPT are.
  void keep_day(std::size_t at, TriedDay day);
};

// Returns the days after its latest try that a fact of `streak` is due again.
int due_interval(int streak);

// How many facts of a category are learnt, of those that the tables let the drill ask.
struct LearntCount {
  std::int64_t learnt;
  std::int64_t of;
};

// The records of all the facts, counted try by try.
class FactBook {
 public:
  // Judges fluency by `fluent_milliseconds`, the fluency time T.
  explicit FactBook(std::int64_t fluent_milliseconds) : fluent_milliseconds_(fluent_milliseconds) {}

  // Counts the try that `answer` made on `day` at the moment `instant`, when its question is a
  // fact.
  void add(std::chrono::sys_days day, std::int64_t instant, const JudgedAnswer& answer);

  // Counts the try of `entry`, the journal's next, when its question is a fact.
  void add(const JournalEntry& entry) {
    add(std::chrono::sys_days(entry.time.date), instant_of(entry.time), entry.answer);
  }

  // Returns what is known of `fact`, which must be one.
  const FactRecord& record(const Fact& fact) const;

  // Returns the fluency time T by which the facts are judged.
  std::int64_t fluent_milliseconds() const { return fluent_milliseconds_; }

  // Returns how many facts of `category`, one tracked fact by fact, are in each state, by
  // FactState: they add up to FACTS_PER_CATEGORY.
  std::array<std::size_t, FACT_STATES> state_counts(Category category) const;

  // Returns how many facts of `category`, one tracked fact by fact, are fluent, of those that
  // `tables` let the drill ask: "выучено 30 из 56".
  LearntCount learnt_count(Category category, Tables tables) const;

 private:
  // Returns the place of `fact`'s record.
  static std::size_t index_of(const Fact& fact);

  std::int64_t fluent_milliseconds_;
  std::array<FactRecord, TRACKED_BY_FACT.size() * FACTS_PER_CATEGORY> records_{};
};
