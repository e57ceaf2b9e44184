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

// Returns the field of a learner's name. A name is a file's, which may hold anything: one with a
// comma, a quote or a line end is quoted, its quotes doubled; one that a spreadsheet would take for
// a formula ("=", "+", "-", "@", a tab or a CR first) begins with an apostrophe, so that opening
// the table runs nothing.
std::string learner_field(std::string_view name) {
  std::string field;
  if (!name.empty() && std::string_view("=+-@\t\r").find(name.front()) != std::string_view::npos) {
    field = "'";
  }
  bool quoted = false;
  for (const char c : name) {
    if (c == '"') field += '"';
    quoted = quoted || c == '"' || c == ',' || c == '\r' || c == '\n';
    field += c;
  }
  return quoted ? '"' + field + '"' : field;
}

// Returns `learner` and a comma, the first field of a class's record; nothing for a learner's own.
std::string first_field(std::string_view learner) {
  return learner.empty() ? "" : learner_field(learner) + ',';
}

// Returns the name of the form of a category in the header of the table by learner.
std::string_view form_name(Form form) {
  switch (form) {
    case Form::ADDITION:
      return "add";
    case Form::SUBTRACTION:
      return "sub";
    case Form::MULTIPLICATION:
      return "mul";
    case Form::DIVISION:
      return "div";
  }
  return "";
}

}  // namespace

std::string days_csv_records(const ProgressTable::Groups& groups, std::string_view learner) {
  std::string csv;
  for (const auto& [key, group] : groups) {
    csv += first_field(learner) + date_text(std::chrono::year_month_day(key.first)) + ',' +
           std::to_string(static_cast<int>(key.second)) + ',' +
           std::to_string(group.score.answered()) + ',' + std::to_string(group.score.correct) +
           ',' + half_seconds_text(group.seconds.median_half_seconds()) + "\r\n";
  }
  return csv;
}

std::string facts_csv(const FactBook& book, std::chrono::sys_days today) {
  return std::string(FACTS_CSV_HEADER) + facts_csv_records(book, today);
}

std::string facts_csv_records(const FactBook& book, std::chrono::sys_days today,
                              std::string_view learner) {
  std::string csv;
  // By code: TRACKED_BY_FACT is in the menu's order, which is the codes'.
  for (const Category category : TRACKED_BY_FACT) {
    for (int a = 1; a <= FACT_SIDE; ++a) {
      for (int b = 1; b <= FACT_SIDE; ++b) {
        const FactRecord& record = book.record({category, a, b});
        if (record.tries == 0) continue;
        const Question question = question_of({category, a, b});
        csv += first_field(learner) + std::to_string(static_cast<int>(category)) + ',' +
               question_text(question) + ',' + std::to_string(question.answer) + ',' +
               std::to_string(record.tries) + ',' + std::to_string(record.correct) + ',' +
               half_seconds_text(record.seconds.median_half_seconds()) + ',' +
               date_text(std::chrono::year_month_day(record.latest_day())) + ',' +
               std::to_string(record.streak()) + ',' + std::string(state_name(record.state())) +
               ',' + (record.due(today) ? '1' : '0') + "\r\n";
      }
    }
  }
  return csv;
}

std::string learners_csv_header() {
  std::string header = "learner,answers,right,days_last_14,last_date";
  for (const Category category : TRACKED_BY_FACT) {
    header.append(",").append(form_name(category_of(category)->form)).append("_fluent");
  }
  return header + "\r\n";
}

std::string learners_csv_records(const ClassProgress& group) {
  std::string csv;
  for (const LearnerSummary& learner : group.learners()) {
    csv += learner_field(learner.name) + ',' + std::to_string(learner.score.answered()) + ',' +
           std::to_string(learner.score.correct) + ',' + std::to_string(learner.days_lately) + ',' +
           (learner.last_day ? date_text(std::chrono::year_month_day(*learner.last_day)) : "");
    for (const std::size_t fluent : learner.fluent) csv += ',' + std::to_string(fluent);
    csv += "\r\n";
  }
  return csv;
}
