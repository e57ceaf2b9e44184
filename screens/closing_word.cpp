#include "screens/closing_word.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "drill/question.h"
#include "screens/map_layout.h"
#include "words/words.h"

namespace {

// A list's line is broken before it would pass this column.
constexpr std::size_t LINE_WIDTH = 79;

// Returns true when `fact` is learnt, as `facts` know it.
bool learnt(const FactBook& facts, const Fact& fact) {
  return facts.record(fact).state() == FactState::FLUENT;
}

// Calls `each` with every fact of the categories tracked fact by fact, in their order.
template <typename Each>
void for_each_fact(Each each) {
  for (const Category category : TRACKED_BY_FACT) {
    for (int a = 1; a <= FACT_SIDE; ++a) {
      for (int b = 1; b <= FACT_SIDE; ++b) each(Fact{category, a, b});
    }
  }
}

// Writes `heading` and `questions` after it, each with its answer in `colour`, joined by commas,
// going on to a new line of two blanks' indent before one would pass LINE_WIDTH; ends the line.
void print_list(Console& console, Word heading, const std::vector<Question>& questions,
                Colour colour) {
  MapLine line(console);
  line.word(heading);
  std::size_t columns = line.columns();
  for (const Question& question : questions) {
    const std::string text = question_text(question) + " = " + std::to_string(question.answer);
    if (&question != &questions.front()) {
      const bool fits = columns + 2 + text.size() <= LINE_WIDTH;
      console.set_colour(Colour::DIM);
      console.print_plain(fits ? ", " : ",\n  ");
      columns = fits ? columns + 2 : 2;
    }
    console.set_colour(colour);
    console.print_plain(text);
    columns += text.size();
  }
  console.set_colour(Colour::DIM);
  console.print_text(LINE_END);
}

}  // namespace

ClosingWord::ClosingWord(const FactBook& facts, Tables tables) : facts_(facts), tables_(tables) {
  for_each_fact([this](const Fact& fact) { learnt_before_.push_back(learnt(facts_, fact)); });
}

void ClosingWord::judged(const JudgedAnswer& answer) {
  practised_ |= answer.question.category;
  const auto same = [&answer](const Question& q) { return same_question(q, answer.question); };
  if (!answer.correct && std::none_of(missed_.begin(), missed_.end(), same)) {
    missed_.push_back(answer.question);
  }
}

void ClosingWord::print_closing_word(Console& console) {
  console.set_colour(Colour::DIM);
  if (missed_.empty()) {
    console.print_text(CLOSING_NO_MISSES);
  } else {
    print_list(console, CLOSING_MISSED, missed_, Colour::WRONG);
  }

  std::vector<Question> learnt_now;
  std::size_t place = 0;
  for_each_fact([&](const Fact& fact) {
    if (!learnt_before_[place++] && learnt(facts_, fact)) learnt_now.push_back(question_of(fact));
  });
  if (!learnt_now.empty()) print_list(console, CLOSING_LEARNT, learnt_now, Colour::RIGHT);

  for (const Category category : TRACKED_BY_FACT) {
    if ((practised_ & category) == 0) continue;
    const LearntCount count = facts_.learnt_count(category, tables_);
    console.print_text(category_of(category)->name);
    console.print_text(CLOSING_LEARNT_OF);
    console.print_number(PROGRESS_NUMBER, count.learnt);
    console.print_text(MAP_OF);
    console.print_number(PROGRESS_NUMBER, count.of);
    console.print_text(LINE_END);
  }
  console.print_text(LINE_END);
}
