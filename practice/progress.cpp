#include "practice/progress.h"

#include <algorithm>
#include <iterator>
#include <tuple>

void ScoredAnswers::add(const JudgedAnswer& answer) {
  record_answer(score, answer.correct, answer.seconds);
  seconds.add(answer.seconds);
}

void Progress::add(const JournalEntry& entry) {
  const JudgedAnswer& answer = entry.answer;
  ++entries_;
  record_answer(total_, answer.correct, answer.seconds);
  categories_[menu_place(answer.question.category)].add(answer);

  // Only the latest dates are kept: a date older than all of them that are kept is not one.
  const std::chrono::sys_days day(entry.time.date);
  auto kept = days_.find(day);
  if (kept == days_.end() && (days_.size() < RECENT_DAYS || day > days_.begin()->first)) {
    if (days_.size() == RECENT_DAYS) days_.erase(days_.begin());
    kept = days_.emplace(day, Tally{}).first;
  }
  if (kept != days_.end()) record_answer(kept->second, answer.correct, answer.seconds);
  count_miss(answer);
}

void Progress::count_miss(const JudgedAnswer& answer) {
  if (answer.correct) return;
  const Question& question = answer.question;
  // The numbers of a question the drill asks are below 2^28.
  const auto sign = static_cast<std::uint64_t>(sign_of(category_of(question.category)->form));
  Misses& misses = missed_[sign << 56 | static_cast<std::uint64_t>(question.first) << 28 |
                           static_cast<std::uint64_t>(question.second)];
  misses.question = question;
  ++misses.count;
  misses.latest = entries_;
}

std::vector<CategoryProgress> Progress::by_category() const {
  std::vector<CategoryProgress> progress;
  for (std::size_t place = 0; place < categories_.size(); ++place) {
    const ScoredAnswers& group = categories_[place];
    if (group.score.answered() == 0) continue;
    progress.push_back(
        {static_cast<Category>(1 << place), group.score, group.seconds.median_half_seconds()});
  }
  return progress;
}

std::vector<DayProgress> Progress::recent_days() const {
  std::vector<DayProgress> recent;
  for (const auto& [day, score] : days_)
    recent.push_back({std::chrono::year_month_day(day), score});
  return recent;
}

std::vector<MissedQuestion> Progress::most_missed() const {
  std::vector<std::pair<MissedQuestion, std::int64_t>> ranked;
  for (const auto& [key, misses] : missed_) {
    ranked.push_back(
        {{question_text(misses.question), misses.question.answer, misses.count}, misses.latest});
  }
  const auto shown =
      ranked.begin() + static_cast<std::ptrdiff_t>(std::min(ranked.size(), MOST_MISSED));
  std::partial_sort(ranked.begin(), shown, ranked.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first.misses, a.second) > std::tie(b.first.misses, b.second);
  });
  std::vector<MissedQuestion> most;
  for (auto question = ranked.begin(); question != shown; ++question) {
    most.push_back(std::move(question->first));
  }
  return most;
}

void ProgressTable::add(const JournalEntry& entry) {
  const std::chrono::sys_days day(entry.time.date);
  in_date_order_ = in_date_order_ && (!previous_day_ || day >= *previous_day_);
  previous_day_ = day;
  if ((after_ && day <= *after_) || (left_from_ && day >= *left_from_)) return;
  if (complete_ && !groups_.empty() && day > groups_.rbegin()->first.first) {
    complete_(groups_);
    groups_.clear();
    different_times_ = 0;
  }
  ScoredAnswers& group = groups_[{day, entry.answer.question.category}];
  const std::size_t times_before = group.seconds.different_times();
  group.add(entry.answer);
  different_times_ += group.seconds.different_times() - times_before;
  // Over the memory, the latest date gives way, for a next pass with those after it; the earliest
  // stays, so that every pass counts one date at least.
  while (bytes() > most_bytes_ && groups_.begin()->first.first != groups_.rbegin()->first.first) {
    const std::chrono::sys_days latest = groups_.rbegin()->first.first;
    while (groups_.rbegin()->first.first == latest) {
      different_times_ -= groups_.rbegin()->second.seconds.different_times();
      groups_.erase(std::prev(groups_.end()));
    }
    left_from_ = latest;
  }
}

void ProgressTable::finish() {
  if (!complete_ || groups_.empty()) return;
  complete_(groups_);
  groups_.clear();
  different_times_ = 0;
}

std::optional<std::chrono::sys_days> ProgressTable::next_pass_after() const {
  if (!left_from_) return std::nullopt;
  return *left_from_ - std::chrono::days(1);
}

std::size_t ProgressTable::bytes() const {
  // A group in the map: its node, key and counts, about 128 bytes; each different time of its
  // median 16 bytes, and as many again that its vector may hold in reserve.
  return groups_.size() * 128 + different_times_ * 32;
}
