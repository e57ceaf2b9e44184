#include "practice/class_progress.h"

#include <algorithm>
#include <utility>

namespace {

// Returns the place of `fact` among the counts of a class, as a FactBook keeps its records.
std::size_t place_of_fact(const Fact& fact) {
  return *place_in(TRACKED_BY_FACT, fact.category) * FACTS_PER_CATEGORY +
         static_cast<std::size_t>((fact.a - 1) * FACT_SIDE + fact.b - 1);
}

}  // namespace

void LearnerProgress::add(const JournalEntry& entry) {
  record_answer(score_, entry.answer.correct, entry.answer.seconds);
  const std::chrono::sys_days day(entry.time.date);
  if (!last_day_ || day > *last_day_) last_day_ = day;
  const auto days_before = (today_ - day).count();
  if (days_before >= 0 && days_before < LATELY_DAYS) {
    days_lately_[static_cast<std::size_t>(days_before)] = true;
  }
  facts_.add(entry);
}

LearnerSummary LearnerProgress::summary(std::string name, std::size_t skipped) const {
  LearnerSummary summary{std::move(name), score_, 0, last_day_, {}, skipped};
  summary.days_lately =
      static_cast<int>(std::count(days_lately_.begin(), days_lately_.end(), true));
  for (std::size_t place = 0; place < TRACKED_BY_FACT.size(); ++place) {
    summary.fluent[place] =
        facts_.state_counts(TRACKED_BY_FACT[place])[static_cast<std::size_t>(FactState::FLUENT)];
  }
  return summary;
}

void ClassProgress::add(const LearnerProgress& learner, std::string name, std::size_t skipped) {
  const FactBook& facts = learner.facts();
  for (std::size_t place = 0; place < TRACKED_BY_FACT.size(); ++place) {
    const Category category = TRACKED_BY_FACT[place];
    for (int a = 1; a <= FACT_SIDE; ++a) {
      for (int b = 1; b <= FACT_SIDE; ++b) {
        const FactRecord& record = facts.record({category, a, b});
        if (record.tries > 0) tried_[place] = true;
        if (record.state() != FactState::FLUENT) ++not_learnt_[place_of_fact({category, a, b})];
      }
    }
  }
  learners_.push_back(learner.summary(std::move(name), skipped));
}

std::size_t ClassProgress::not_learnt(const Fact& fact) const {
  return not_learnt_[place_of_fact(fact)];
}

bool ClassProgress::tried(Category category) const {
  return tried_[*place_in(TRACKED_BY_FACT, category)];
}

std::vector<FactNotLearnt> ClassProgress::most_not_learnt() const {
  std::vector<FactNotLearnt> facts;
  for (const Category category : TRACKED_BY_FACT) {
    if (!tried(category)) continue;
    for (int a = 1; a <= FACT_SIDE; ++a) {
      for (int b = 1; b <= FACT_SIDE; ++b) {
        const Fact fact{category, a, b};
        if (const std::size_t learners = not_learnt(fact)) facts.push_back({fact, learners});
      }
    }
  }
  // Most first; the order of the categories and the numbers stays among as many.
  std::stable_sort(facts.begin(), facts.end(), [](const FactNotLearnt& x, const FactNotLearnt& y) {
    return x.learners > y.learners;
  });
  if (facts.size() > MOST_NOT_LEARNT) facts.resize(MOST_NOT_LEARNT);
  return facts;
}
