// The progress of a class, or of a family's children: their journals, one a learner, read one
// after another, and of every fact how many of them have not learnt it.
//
// Once a learner's journal is read, only their summary is kept: a learner's counts, which are
// bounded by the categories and the calendar, are made anew for each, so that a class takes memory
// in proportion with its learners, some hundred bytes each, whatever their journals hold.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drill/question.h"
#include "drill/tally.h"
#include "practice/facts.h"
#include "practice/journal.h"

// How many days, today's the last, a learner's days with answers are counted in.
constexpr int LATELY_DAYS = 14;
// How many facts the class has learnt least the view names at most.
constexpr std::size_t MOST_NOT_LEARNT = 10;

// What the class's view tells of one learner.
struct LearnerSummary {
  std::string name;
  Tally score;
  int days_lately = 0;                            // days with answers among the LATELY_DAYS
  std::optional<std::chrono::sys_days> last_day;  // the latest date with answers
  std::array<std::size_t, TRACKED_BY_FACT.size()> fluent{};  // facts learnt, by TRACKED_BY_FACT
  std::size_t skipped = 0;  // lines of the learner's journal that could not be read
};

// The counts of one learner's journal, counted entry by entry.
class LearnerProgress {
 public:
  // Judges fluency by `fluent_milliseconds`, on the day `today`.
  LearnerProgress(std::int64_t fluent_milliseconds, std::chrono::sys_days today)
      : today_(today), facts_(fluent_milliseconds) {}

  // Counts `entry`, the journal's next.
  void add(const JournalEntry& entry);

  // Returns the facts as the learner's tries tell them.
  const FactBook& facts() const { return facts_; }

  // Returns the summary of the learner called `name`, `skipped` of whose lines could not be read.
  LearnerSummary summary(std::string name, std::size_t skipped) const;

 private:
  std::chrono::sys_days today_;
  Tally score_;
  std::optional<std::chrono::sys_days> last_day_;
  std::array<bool, LATELY_DAYS> days_lately_{};  // by days before today, today first
  FactBook facts_;
};

// A fact that learners have not learnt, and how many.
struct FactNotLearnt {
  Fact fact;
  std::size_t learners;
};

// The learners of a class, counted one by one.
class ClassProgress {
 public:
  // Counts the learner whose journal `learner` has read whole, called `name`, `skipped` of whose
  // lines could not be read.
  void add(const LearnerProgress& learner, std::string name, std::size_t skipped);

  // Returns the learners, in the order they were counted.
  const std::vector<LearnerSummary>& learners() const { return learners_; }

  // Returns how many of the learners have not learnt `fact`, which must be one.
  std::size_t not_learnt(const Fact& fact) const;

  // Returns true when any learner has tried a fact of `category`, one tracked fact by fact.
  bool tried(Category category) const;

  // Returns up to MOST_NOT_LEARNT facts of the categories tried that the most learners have not
  // learnt, most first, and of as many, in the order of the categories' codes, then a, then b;
  // none that every learner has learnt.
  std::vector<FactNotLearnt> most_not_learnt() const;

 private:
  std::vector<LearnerSummary> learners_;
  // By TRACKED_BY_FACT, then a, then b, as a FactBook keeps its records.
  std::array<std::uint32_t, TRACKED_BY_FACT.size() * FACTS_PER_CATEGORY> not_learnt_{};
  std::array<bool, TRACKED_BY_FACT.size()> tried_{};
};
