#include "screens/progress_screen.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "drill/tally.h"
#include "screens/fact_map.h"
#include "screens/text.h"
#include "words/words.h"

namespace {

// How many cells a day's bar has when every answer of the day was right.
constexpr std::int64_t BAR_CELLS = 20;

// Writes "ответов: 45, верных: 91%".
void print_score(Console& console, const Tally& score) {
  console.print_text(PROGRESS_COUNT);
  console.print_number(PROGRESS_NUMBER, score.answered());
  console.print_text(PROGRESS_RIGHT);
  console.print_number(PROGRESS_PERCENT, percent_correct(score.correct, score.answered()));
}

// Writes "Ответов всего: 1234, верных: 87%."
void print_total(Console& console, const Tally& total) {
  console.print_text(PROGRESS_ANSWERS);
  console.print_number(PROGRESS_NUMBER, total.answered());
  console.print_text(PROGRESS_RIGHT);
  console.print_number(PROGRESS_PERCENT_END, percent_correct(total.correct, total.answered()));
}

// Writes each category with answers by its name in the menu, the names padded to one width, with
// its score and its median seconds.
void print_categories(Console& console, const std::vector<CategoryProgress>& categories) {
  std::size_t width = 0;
  for (const CategoryRow& category : CATEGORIES) {
    width = std::max(width, console.width(category.name));
  }
  console.print_text(PROGRESS_BY_CATEGORY);
  for (const CategoryProgress& category : categories) {
    const Word name = category_of(category.category)->name;
    console.print_plain("  ");
    console.print_text(name);
    console.print_plain(std::string(width + 2 - console.width(name), ' '));
    print_score(console, category.score);
    console.print_text(PROGRESS_MEDIAN);
    const std::string median = half_seconds_text(category.median_half_seconds);
    const std::size_t point = median.find('.');
    console.print_plain(median.substr(0, point));
    if (point != std::string::npos) {
      console.print_text(PROGRESS_POINT);
      console.print_plain(median.substr(point + 1));
    }
    console.print_text(PROGRESS_SECONDS);
  }
}

// Writes each of the latest days with answers, with a bar of its share right, in blocks where the
// console has them.
void print_recent_days(Console& console, const std::vector<DayProgress>& days) {
  const bool blocks = console.shows(BAR_BLOCK);
  console.print_text(PROGRESS_BY_DAY);
  for (const DayProgress& day : days) {
    console.print_plain("  " + date_text(day.date) + "  ");
    const std::int64_t cells = day.score.correct * BAR_CELLS / day.score.answered();
    for (std::int64_t cell = 0; cell < cells; ++cell) {
      if (blocks) {
        console.print_text(BAR_BLOCK);
      } else {
        console.print_plain("#");
      }
    }
    console.print_plain(std::string(static_cast<std::size_t>(BAR_CELLS - cells + 2), ' '));
    print_score(console, day.score);
    console.print_text(LINE_END);
  }
}

// Writes the questions missed most often, with their right answers; nothing, not even the
// heading, when none was missed.
void print_most_missed(Console& console, const std::vector<MissedQuestion>& missed) {
  if (missed.empty()) return;
  console.print_text(PROGRESS_MISSED);
  for (const MissedQuestion& question : missed) {
    console.print_plain("  " + question.question + " = ");
    console.print_number(PROGRESS_NUMBER, question.answer);
    console.print_text(PROGRESS_MISSES);
    console.print_number(PROGRESS_NUMBER, question.misses);
    console.print_text(LINE_END);
  }
}

}  // namespace

void print_progress(Console& console, const Progress& progress, const FactBook& facts,
                    std::size_t skipped, Tables tables) {
  if (progress.total().answered() == 0) {
    console.print_text(PROGRESS_NO_ANSWERS);
  } else {
    print_total(console, progress.total());
    print_categories(console, progress.by_category());
    print_fact_maps(console, facts, tables);
    print_recent_days(console, progress.recent_days());
    print_most_missed(console, progress.most_missed());
  }
  if (skipped > 0) {
    console.print_text(PROGRESS_SKIPPED);
    console.print_number(PROGRESS_LINES, static_cast<std::int64_t>(skipped));
  }
}

void print_learner(Console& console, std::string_view name) {
  console.print_text(PROGRESS_LEARNER);
  console.print_name(name);
  console.print_text(LINE_END);
}
