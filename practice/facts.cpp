#include "practice/facts.h"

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
  return tries == 0 || (today - latest_day).count() >= due_interval(streak());
}

void FactBook::add(std::chrono::sys_days day, const JudgedAnswer& answer) {
  const std::optional<Fact> fact = fact_of(answer.question);
  if (!fact) return;
  FactRecord& record = records_[index_of(*fact)];
  const bool good = answer.correct && answer.milliseconds <= fluent_milliseconds_;
  if (record.tries == 0) {
    record.latest_day = day;
    record.latest_day_good = good;
  } else if (day > record.latest_day) {
    record.good_days_before = record.latest_day_good ? record.good_days_before + 1 : 0;
    record.latest_day = day;
    record.latest_day_good = good;
  } else {
    record.latest_day_good = record.latest_day_good && good;
  }
  record.latest_correct = answer.correct;
  ++record.tries;
  if (answer.correct) ++record.correct;
  record.seconds.add(answer.seconds);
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

std::size_t FactBook::index_of(const Fact& fact) {
  return *place_in(TRACKED_BY_FACT, fact.category) * FACTS_PER_CATEGORY +
         static_cast<std::size_t>((fact.a - 1) * FACT_SIDE + fact.b - 1);
}
