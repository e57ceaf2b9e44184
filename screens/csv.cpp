#include "screens/csv.h"

#include "screens/text.h"

namespace {

// Returns the name of `state` in the table by fact.
std::string_view state_name(FactState state) {
  switch (state) {
    case FactState::NEW:
      return "new";
    case FactState::MISSED:
      return "missed";
    case FactState::LEARNING:
      return "learning";
    case FactState::FLUENT:
      return "fluent";
  }
  return "";
}

}  // namespace

std::string days_csv_records(const ProgressTable::Groups& groups) {
  std::string csv;
  for (const auto& [key, group] : groups) {
    csv += date_text(std::chrono::year_month_day(key.first)) + ',' +
           std::to_string(static_cast<int>(key.second)) + ',' +
           std::to_string(group.score.answered()) + ',' + std::to_string(group.score.correct) +
           ',' + half_seconds_text(group.seconds.median_half_seconds()) + "\r\n";
  }
  return csv;
}

std::string facts_csv(const FactBook& book, std::chrono::sys_days today) {
  std::string csv(FACTS_CSV_HEADER);
  // By code: TRACKED_BY_FACT is in the menu's order, which is the codes'.
  for (const Category category : TRACKED_BY_FACT) {
    for (int a = 1; a <= FACT_SIDE; ++a) {
      for (int b = 1; b <= FACT_SIDE; ++b) {
        const FactRecord& record = book.record({category, a, b});
        if (record.tries == 0) continue;
        const Question question = question_of({category, a, b});
        csv += std::to_string(static_cast<int>(category)) + ',' + question_text(question) + ',' +
               std::to_string(question.answer) + ',' + std::to_string(record.tries) + ',' +
               std::to_string(record.correct) + ',' +
               half_seconds_text(record.seconds.median_half_seconds()) + ',' +
               date_text(std::chrono::year_month_day(record.latest_day())) + ',' +
               std::to_string(record.streak()) + ',' + std::string(state_name(record.state())) +
               ',' + (record.due(today) ? '1' : '0') + "\r\n";
      }
    }
  }
  return csv;
}
