#include "practice/facts.h"

#include <algorithm>

std::optional<Fact> fact_of(const Question& question) {
  const std::optional<CategoryRow> category = category_of(question.category);
  if (!category || category->tracking != Tracking::BY_FACT || !can_be_asked(question)) {
    return std::nullopt;
  }
  const auto [a, b] = operands_of(question);
  return Fact{question.category, a, b};
}

Question question_of(const Fact& fact) {
  return question_with(*category_of(fact.category), fact.a, fact.b);
}

void FactRecord::add_try(std::chrono::sys_days day, std::int64_t instant, bool correct, bool good,
                         std::int32_t seconds_taken) {
  ++tries;
  if (correct) ++this->correct;
  seconds.add(seconds_taken);
  // Of two tries at the same moment, the one counted later is the later.
  if (instant >= latest_instant) {
    latest_instant = instant;
    latest_correct = correct;
  }
  const TriedDay tried{static_cast<std::int32_t>(day.time_since_epoch().count()), good};
  // In a journal written in order the day is the latest kept, or one after it.
  std::size_t at = days_kept;
  while (at > 0 && days[at - 1].day > tried.day) --at;
  if (at > 0 && days[at - 1].day == tried.day) {
    days[at - 1].good = days[at - 1].good && good;
  } else if (at > 0 || days_kept < DAYS_KEPT) {
    keep_day(at, tried);
  } else if (!good) {
    // A day before every one kept, in a full window: a miss there may end the streak before them.
    good_days_before = 0;
  }
}

void FactRecord::keep_day(std::size_t at, TriedDay day) {
  if (days_kept == DAYS_KEPT) {
    // The oldest day kept gives way: it joins the good days before, or ends them.
    good_days_before = days[0].good ? good_days_before + 1 : 0;
    std::copy(days.begin() + 1, days.begin() + static_cast<std::ptrdiff_t>(at), days.begin());
    --at;
  } else {
    std::copy_backward(days.begin() + static_cast<std::ptrdiff_t>(at),
                       days.begin() + static_cast<std::ptrdiff_t>(days_kept),
                       days.begin() + static_cast<std::ptrdiff_t>(days_kept) + 1);
    ++days_kept;
  }
  days[at] = day;
}

std::chrono::sys_days FactRecord::latest_day() const {
  return std::chrono::sys_days(std::chrono::days(days_kept == 0 ? 0 : days[days_kept - 1].day));
}

int FactRecord::streak() const {
  int streak = 0;
  for (std::size_t at = days_kept; at > 0; --at) {
    if (!days[at - 1].good) return streak;
    ++streak;
  }
  return streak + good_days_before;
}

FactState FactRecord::state() const {
  if (tries == 0) return FactState::NEW;
  if (!latest_correct) return FactState::MISSED;
  return streak() >= 2 ? FactState::FLUENT : FactState::LEARNING;
}

int due_interval(int streak) {
  switch (streak) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return 3;
    case 3:
      return 7;
    case 4:
      return 14;
    default:
      return 30;
  }
}

bool FactRecord::due(std::chrono::sys_days today) const {
  // A fact with no streak is due at once, whatever the date of its latest try, a date to come
  // too, as after a clock set wrong.
  const int days_streak = streak();
  return tries == 0 || days_streak == 0 ||
         (today - latest_day()).count() >= due_interval(days_streak);
}

void FactBook::add(std::chrono::sys_days day, std::int64_t instant, const JudgedAnswer& answer) {
  const std::optional<Fact> fact = fact_of(answer.question);
  if (!fact) return;
  records_[index_of(*fact)].add_try(day, instant, answer.correct,
                                    answer.correct && answer.milliseconds <= fluent_milliseconds_,
                                    answer.seconds);
}

const FactRecord& FactBook::record(const Fact& fact) const { return records_[index_of(fact)]; }

std::array<std::size_t, FACT_STATES> FactBook::state_counts(Category category) const {
  std::array<std::size_t, FACT_STATES> counts{};
  for (int a = 1; a <= FACT_SIDE; ++a) {
    for (int b = 1; b <= FACT_SIDE; ++b) {
      ++counts[static_cast<std::size_t>(record({category, a, b}).state())];
    }
  }
  return counts;
}

LearntCount FactBook::learnt_count(Category category, Tables tables) const {
  const CategoryRow row = *category_of(category);
  LearntCount count{0, 0};
  for (int a = 1; a <= FACT_SIDE; ++a) {
    for (int b = 1; b <= FACT_SIDE; ++b) {
      if (!in_tables(row, a, b, tables)) continue;
      ++count.of;
      count.learnt += record({category, a, b}).state() == FactState::FLUENT;
    }
  }
  return count;
}

std::size_t FactBook::index_of(const Fact& fact) {
  return *place_in(TRACKED_BY_FACT, fact.category) * FACTS_PER_CATEGORY +
         static_cast<std::size_t>((fact.a - 1) * FACT_SIDE + fact.b - 1);
}
