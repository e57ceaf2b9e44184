// Focused practice (--focus): each question drawn from what the journal knows of the learner.
//
// The category of each question is chosen as the plain drill chooses it, with the same draws, so
// that every category keeps its share. Within a category tracked fact by fact (the single-digit
// ones) the fact is drawn with a weight for its state: a missed fact, or one being learnt, 8; a
// fact never asked 4; a fluent fact whose time has come again 3; and a fluent fact that is not yet
// due 0.1, which still comes up now and then. Within a category tracked by its misses (the
// two-digit ones), which has too many questions to track one by one, each question missed at its
// latest try within the last 30 days comes back with a weight of 8 each, against 24 for the plain
// drill's draw. No question is drawn again within the last 20 questions. Under --tables, a fact
// of the multiplication table outside them has no weight.
//
// Slips come back, spaced. A fact being learnt or learnt, missed in the session, is asked once
// more RETURN_GAP questions later, if the session lasts that long, and is then drawn by its
// weight again. A fact not yet known comes back by its weight alone.
//
// The weights and the gap are those that did best in a simulation of learners with two published
// models of memory (bench/learner_simulation.py): spaced over a session, misses and facts being
// learnt come back often, and everything else is still asked now and then. Asking a miss again four
// questions later, as --retry does, did worse there: repeats so close together add little to
// memory, and take the place of another fact. So did bringing back every miss, known before or not,
// ten questions later, for a learner who misses most answers: half a session of repeats leaves the
// other facts unasked. And so did asking first, in the next session, the facts missed in the last,
// or even only those that slipped: the hard facts of a learner who knows the easy ones did less
// well than by their weights.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "drill/drill.h"
#include "drill/question.h"
#include "drill/random.h"
#include "drill/tables.h"
#include "practice/facts.h"
#include "practice/journal.h"

// How many of the latest questions a question is not asked again within.
constexpr std::size_t FOCUS_GAP = 20;
// How many questions after a slip in the session its fact is asked again.
constexpr std::int64_t RETURN_GAP = 10;
// How many days back a question missed at its latest try comes back for: a miss that many days
// before today still does.
constexpr int MISSES_KEPT_DAYS = 30;

// The questions of the categories tracked by their misses (TRACKED_BY_MISSES) whose latest try was
// a miss, with the date of that try. The latest try is the one of the latest moment, wherever its
// line stands.
class LatestMisses {
 public:
  LatestMisses();

  // Counts the try that `answer` made on `day` at the moment `instant`, when its question is of a
  // category tracked by its misses.
  void add(std::chrono::sys_days day, std::int64_t instant, const JudgedAnswer& answer);

  // Counts the try of `entry`, the journal's next.
  void add(const JournalEntry& entry) {
    add(std::chrono::sys_days(entry.time.date), instant_of(entry.time), entry.answer);
  }

  // Returns the questions of `category` missed at their latest try on one of the MISSES_KEPT_DAYS
  // days before `today`, or on `today`; none for a category not tracked by its misses.
  std::vector<Question> recent(Category category, std::chrono::sys_days today) const;

 private:
  // A table of every question that the drill asks in the categories tracked by their misses,
  // fewer than 18 000 of them, by its category and operands: the date of its latest try when that
  // was a miss, else none. A table of dates that fits a processor's cache: the same in a std::map
  // was looked up so slowly that --focus started later than --progress on a long journal
  // (bench/journal_bench.py).
  std::vector<std::int32_t> latest_miss_;
  // The moment of each question's latest try, in the same places.
  std::vector<std::int64_t> latest_instant_;
};

// What a focused drill is: its day and its tables.
struct FocusedSession {
  std::chrono::sys_days today;
  Tables tables = ALL_TABLES;
};

// The questions of a focused drill, and what its answers teach of the facts.
class FocusedQuestions final : public Practice {
 public:
  // Draws from `random`, with what `facts` and `misses` know, for `session`; it keeps `facts`
  // and `misses`, which must outlive it as `random` must, up to date with each answer.
  FocusedQuestions(RandomSource& random, FactBook& facts, LatestMisses& misses,
                   FocusedSession session)
      : random_(random), facts_(facts), misses_(misses), session_(session) {}

  // Returns the next question of the categories of `mask`: always one.
  std::optional<Question> next_question(int mask) override;

  // Takes the judgement on a question given: the fact or the question learns of it.
  void judged(const JudgedAnswer& answer) override;

 private:
  // Returns true when `question` was one of the latest FOCUS_GAP questions.
  bool asked_lately(const Question& question) const;
  // Returns a question of `category`, tracked fact by fact, drawn by the weights of its facts.
  Question draw_fact(Category category);
  // Returns a question of `category`, tracked by its misses.
  Question draw_by_misses(const CategoryRow& category);
  // Returns a draw from 0 to `total` - 1, of any size.
  std::int64_t draw_below(std::int64_t total);

  RandomSource& random_;
  FactBook& facts_;
  LatestMisses& misses_;
  FocusedSession session_;
  std::deque<Question> latest_;  // the latest FOCUS_GAP questions, the newest last
  std::int64_t place_ = -1;      // the place of the question asked last: 0, 1, 2, ...
  // The facts missed in the session that come back, each at its place, the earliest first.
  std::deque<std::pair<std::int64_t, Question>> returns_;
  std::vector<Question> came_back_;  // the facts that have come back in the session
};
