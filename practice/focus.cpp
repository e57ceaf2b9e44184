#include "practice/focus.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace {

// The weights, in tenths, so that the rarest is a whole number: of a fact by its state, and of
// each question missed lately against the plain drill's draw.
constexpr int MISSED_WEIGHT = 80;
constexpr int LEARNING_WEIGHT = 80;
constexpr int NEW_WEIGHT = 40;
constexpr int FLUENT_DUE_WEIGHT = 30;
constexpr int FLUENT_WEIGHT = 1;
constexpr int MISSED_QUESTION_WEIGHT = 80;
constexpr int PLAIN_DRAW_WEIGHT = 240;

// Returns the weight of a fact of `record` on `today`, in tenths.
int weight_of(const FactRecord& record, std::chrono::sys_days today) {
  switch (record.state()) {
    case FactState::NEW:
      return NEW_WEIGHT;
    case FactState::MISSED:
      return MISSED_WEIGHT;
    case FactState::LEARNING:
      return LEARNING_WEIGHT;
    case FactState::FLUENT:
      return record.due(today) ? FLUENT_DUE_WEIGHT : FLUENT_WEIGHT;
  }
  return NEW_WEIGHT;
}

// Returns true when a fact of `record` is known: being learnt or learnt.
bool was_known(const FactRecord& record) {
  return record.state() == FactState::LEARNING || record.state() == FactState::FLUENT;
}

// A date that no miss has: the question's latest try, if any, was right.
constexpr std::int32_t NO_MISS = INT32_MIN;

// Returns how many questions `category` has: one for each pair of operands.
std::size_t questions_of(const CategoryRow& category) {
  return static_cast<std::size_t>(category.operands.modulus) *
         static_cast<std::size_t>(category.operands.modulus);
}

// Returns where the questions of `category`, tracked by its misses, begin in a table of all the
// questions of the categories tracked by their misses.
std::size_t start_of(Category category) {
  std::size_t start = 0;
  for (const Category before : TRACKED_BY_MISSES) {
    if (before == category) break;
    start += questions_of(*category_of(before));
  }
  return start;
}

// Returns the question of `category` at `place` among its own: place a * modulus + b, counting
// each operand from its lowest.
Question question_at(const CategoryRow& category, std::size_t place) {
  const auto modulus = static_cast<std::size_t>(category.operands.modulus);
  return question_with(category,
                       static_cast<std::int32_t>(place / modulus) + category.operands.lowest,
                       static_cast<std::int32_t>(place % modulus) + category.operands.lowest);
}

// Returns the place of `question`, one the drill asks in a category tracked by its misses, in a
// table of all the questions of those categories.
std::size_t place_of_question(const Question& question) {
  const CategoryRow category = *category_of(question.category);
  const auto [a, b] = operands_of(question);
  const auto modulus = static_cast<std::size_t>(category.operands.modulus);
  return start_of(question.category) +
         static_cast<std::size_t>(a - category.operands.lowest) * modulus +
         static_cast<std::size_t>(b - category.operands.lowest);
}

}  // namespace

LatestMisses::LatestMisses() {
  std::size_t questions = 0;
  for (const Category category : TRACKED_BY_MISSES)
    questions += questions_of(*category_of(category));
  latest_miss_.assign(questions, NO_MISS);
  latest_instant_.assign(questions, INT64_MIN);
}

void LatestMisses::add(std::chrono::sys_days day, std::int64_t instant,
                       const JudgedAnswer& answer) {
  const Question& question = answer.question;
  if (!place_in(TRACKED_BY_MISSES, question.category) || !can_be_asked(question)) return;
  const std::size_t place = place_of_question(question);
  // Of two tries at the same moment, the one counted later is the later.
  if (instant < latest_instant_[place]) return;
  latest_instant_[place] = instant;
  latest_miss_[place] =
      answer.correct ? NO_MISS : static_cast<std::int32_t>(day.time_since_epoch().count());
}

std::vector<Question> LatestMisses::recent(Category category, std::chrono::sys_days today) const {
  std::vector<Question> recent;
  if (!place_in(TRACKED_BY_MISSES, category)) return recent;
  const CategoryRow row = *category_of(category);
  const std::size_t start = start_of(category);
  const std::int64_t first_day = today.time_since_epoch().count() - MISSES_KEPT_DAYS;
  for (std::size_t place = 0; place < questions_of(row); ++place) {
    const std::int32_t day = latest_miss_[start + place];
    if (day != NO_MISS && day >= first_day) recent.push_back(question_at(row, place));
  }
  return recent;
}

std::optional<Question> FocusedQuestions::next_question(int mask) {
  ++place_;
  Question question{};
  if (!returns_.empty() && returns_.front().first <= place_) {
    question = returns_.front().second;
    returns_.pop_front();
  } else {
    const CategoryRow& category = choose_category(mask, random_);
    switch (category.tracking) {
      case Tracking::BY_FACT:
        question = draw_fact(category.code);
        break;
      case Tracking::BY_MISSES:
        question = draw_by_misses(category);
        break;
    }
  }
  latest_.push_back(question);
  if (latest_.size() > FOCUS_GAP) latest_.pop_front();
  return question;
}

void FocusedQuestions::judged(const JudgedAnswer& answer) {
  const Question& question = answer.question;
  const std::optional<Fact> fact = fact_of(question);
  const bool slipped = !answer.correct && fact && was_known(facts_.record(*fact));
  facts_.add(session_.today, SESSION_INSTANT, answer);
  misses_.add(session_.today, SESSION_INSTANT, answer);
  // A fact known before and missed now comes back once.
  const auto same = [&question](const Question& other) { return same_question(other, question); };
  if (slipped && std::none_of(came_back_.begin(), came_back_.end(), same)) {
    came_back_.push_back(question);
    returns_.emplace_back(place_ + RETURN_GAP, question);
  }
}

bool FocusedQuestions::asked_lately(const Question& question) const {
  return std::any_of(latest_.begin(), latest_.end(),
                     [&question](const Question& asked) { return same_question(asked, question); });
}

Question FocusedQuestions::draw_fact(Category category) {
  const CategoryRow row = *category_of(category);
  std::array<std::int64_t, FACTS_PER_CATEGORY> weights{};
  std::int64_t total = 0;
  // With few tables, every fact of them may have been asked lately: then only the latest
  // question is not asked again.
  for (const bool spaced : {true, false}) {
    total = 0;
    for (std::size_t i = 0; i < FACTS_PER_CATEGORY; ++i) {
      const Fact fact{category, static_cast<int>(i) / FACT_SIDE + 1,
                      static_cast<int>(i) % FACT_SIDE + 1};
      const Question question = question_of(fact);
      const bool shut_out = !in_tables(row, fact.a, fact.b, session_.tables) ||
                            (spaced ? asked_lately(question)
                                    : !latest_.empty() && same_question(question, latest_.back()));
      weights[i] = shut_out ? 0 : weight_of(facts_.record(fact), session_.today);
      total += weights[i];
    }
    if (total > 0) break;
  }
  // Any one table has 17 facts, more than one latest question.
  std::int64_t drawn = draw_below(total);
  std::size_t i = 0;
  while (drawn >= weights[i]) drawn -= weights[i++];
  return question_of(
      {category, static_cast<int>(i) / FACT_SIDE + 1, static_cast<int>(i) % FACT_SIDE + 1});
}

Question FocusedQuestions::draw_by_misses(const CategoryRow& category) {
  std::vector<Question> missed = misses_.recent(category.code, session_.today);
  std::erase_if(missed, [this](const Question& question) { return asked_lately(question); });
  const auto missed_weight = static_cast<std::int64_t>(missed.size()) * MISSED_QUESTION_WEIGHT;
  const std::int64_t drawn = draw_below(missed_weight + PLAIN_DRAW_WEIGHT);
  if (drawn < missed_weight) {
    return missed[static_cast<std::size_t>(drawn / MISSED_QUESTION_WEIGHT)];
  }
  // As the plain drill draws, but for a question asked lately: of thousands, that is rare.
  Question question = ask_in(category, random_);
  for (int tries = 0; tries < 100 && asked_lately(question); ++tries) {
    question = ask_in(category, random_);
  }
  return question;
}

std::int64_t FocusedQuestions::draw_below(std::int64_t total) {
  // Two draws give 30 random bits, more than any total of weights here; a draw beyond the last
  // whole multiple of `total` is drawn again, so that every value is as likely as another.
  constexpr std::int64_t RANGE = std::int64_t{32768} * 32768;
  const std::int64_t limit = RANGE - RANGE % total;
  for (;;) {
    const std::int64_t r = std::int64_t{random_.next_draw()} * 32768 + random_.next_draw();
    if (r < limit) return r % total;
  }
}
