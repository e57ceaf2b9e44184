#include "screens/class_screen.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "screens/map_layout.h"
#include "screens/text.h"
#include "words/words.h"

namespace {

// Returns the number of digits of `number`, which is not negative.
std::size_t digits_of(std::int64_t number) { return std::to_string(number).size(); }

// Returns `text` right-aligned in `width` columns.
std::string right_aligned(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// Writes the table of the learners: a line of headings, then a line a learner, every column
// after the names right-aligned under its heading: answers, the share right, the days with answers
// lately, the last day, and the facts learnt of each category tracked fact by fact, under its sign;
// then a line that says what those count.
void print_table(Console& console, const ClassProgress& group) {
  const std::vector<LearnerSummary>& learners = group.learners();
  std::size_t name_width = console.width(CLASS_NAME);
  std::size_t answers_width = console.width(CLASS_ANSWERS);
  for (const LearnerSummary& learner : learners) {
    name_width = std::max(name_width, characters_of(learner.name));
    answers_width = std::max(answers_width, digits_of(learner.score.answered()));
  }
  const std::size_t facts_width = digits_of(static_cast<std::int64_t>(FACTS_PER_CATEGORY));
  // Each column is as wide as its heading or its widest value: "100%", "14", "2026-12-14".
  const std::size_t right_width = std::max<std::size_t>(console.width(CLASS_RIGHT), 4);
  const std::size_t days_width = std::max<std::size_t>(console.width(CLASS_DAYS), 2);
  const std::size_t last_width = std::max<std::size_t>(console.width(CLASS_LAST_DAY), 10);

  console.print_plain("  ");
  console.print_text(CLASS_NAME);
  console.print_plain(std::string(name_width - console.width(CLASS_NAME), ' '));
  const std::pair<Word, std::size_t> headings[] = {{CLASS_ANSWERS, answers_width},
                                                   {CLASS_RIGHT, right_width},
                                                   {CLASS_DAYS, days_width},
                                                   {CLASS_LAST_DAY, last_width}};
  for (const auto& [heading, width] : headings) {
    console.print_plain(std::string(2 + width - console.width(heading), ' '));
    console.print_text(heading);
  }
  for (const Category category : TRACKED_BY_FACT) {
    console.print_plain(
        "  " + right_aligned(std::string(1, sign_of(category_of(category)->form)), facts_width));
  }
  console.print_text(LINE_END);

  for (const LearnerSummary& learner : learners) {
    console.print_plain("  ");
    console.print_name(learner.name);
    const std::int64_t answered = learner.score.answered();
    std::string line(name_width - characters_of(learner.name), ' ');
    line += "  " + right_aligned(std::to_string(answered), answers_width);
    const std::string right =
        answered == 0 ? "-"
                      : std::to_string(percent_correct(learner.score.correct, answered)) + "%";
    line += "  " + right_aligned(right, right_width);
    line += "  " + right_aligned(std::to_string(learner.days_lately), days_width);
    const std::string last =
        learner.last_day ? date_text(std::chrono::year_month_day(*learner.last_day)) : "-";
    line += "  " + right_aligned(last, last_width);
    for (const std::size_t fluent : learner.fluent) {
      line += "  " + right_aligned(std::to_string(fluent), facts_width);
    }
    console.print_plain(line);
    console.print_text(LINE_END);
  }
  // What the columns of the categories count: "+, -, *, /: выучено примеров из 81."
  std::string signs;
  for (const Category category : TRACKED_BY_FACT) {
    signs += std::string(signs.empty() ? "" : ", ") + sign_of(category_of(category)->form);
  }
  console.print_plain("  " + signs);
  console.print_text(CLASS_FLUENT_NOTE);
  console.print_number(PROGRESS_LINES, static_cast<std::int64_t>(FACTS_PER_CATEGORY));
}

// Returns the colour of a cell where `not_learnt` of `learners` have not learnt its fact: the
// colour of a right answer when none, of a wrong one when more than half, else of a question.
Colour colour_of(std::size_t not_learnt, std::size_t learners) {
  if (not_learnt == 0) return Colour::RIGHT;
  return not_learnt * 2 > learners ? Colour::WRONG : Colour::QUESTION;
}

// Writes the class's map of every category tracked fact by fact that a learner has tried.
void print_class_maps(Console& console, const ClassProgress& group) {
  std::vector<Category> tried;
  for (const Category category : TRACKED_BY_FACT) {
    if (group.tried(category)) tried.push_back(category);
  }
  if (tried.empty()) return;
  console.print_text(CLASS_MAP_TITLE);
  console.print_text(CLASS_MAP_LEGEND);
  const std::size_t learners = group.learners().size();
  const MapCells cells{
      .width = digits_of(static_cast<std::int64_t>(learners)),
      .cell =
          [&group, learners](MapLine& line, Category category, int a, int b) {
            const std::size_t not_learnt = group.not_learnt({category, a, b});
            line.console().set_colour(colour_of(not_learnt, learners));
            line.aligned(static_cast<std::int64_t>(not_learnt),
                         digits_of(static_cast<std::int64_t>(learners)));
          },
      .last_line = nullptr,
  };
  print_maps(console, tried, cells);
}

// Writes the facts the most learners have not learnt, with their right answers.
void print_most_not_learnt(Console& console, const ClassProgress& group) {
  const std::vector<FactNotLearnt> facts = group.most_not_learnt();
  if (facts.empty()) return;
  console.print_text(CLASS_MOST);
  for (const FactNotLearnt& fact : facts) {
    const Question question = question_of(fact.fact);
    console.print_plain("  " + question_text(question) + " = ");
    console.print_number(PROGRESS_NUMBER, question.answer);
    console.print_text(CLASS_NOT_LEARNT);
    console.print_number(PROGRESS_NUMBER, static_cast<std::int64_t>(fact.learners));
    console.print_text(MAP_OF);
    console.print_number(PROGRESS_NUMBER, static_cast<std::int64_t>(group.learners().size()));
    console.print_text(LINE_END);
  }
}

}  // namespace

void print_class(Console& console, const ClassProgress& group) {
  console.print_text(CLASS_COUNT);
  console.print_number(PROGRESS_LINES, static_cast<std::int64_t>(group.learners().size()));
  console.print_text(LINE_END);
  print_table(console, group);
  print_class_maps(console, group);
  print_most_not_learnt(console, group);
  bool first_skipped = true;
  for (const LearnerSummary& learner : group.learners()) {
    if (learner.skipped == 0) continue;
    if (std::exchange(first_skipped, false)) console.print_text(LINE_END);
    console.print_text(CLASS_SKIPPED);
    console.print_name(learner.name);
    console.print_plain(": ");
    console.print_number(PROGRESS_LINES, static_cast<std::int64_t>(learner.skipped));
  }
}
