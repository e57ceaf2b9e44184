/*
 * Missed questions wait in a map keyed by the place they fall due, so its first entry is the
 * earliest, and each miss is filed at the place just taken.
 */
#include "practice/retry.h"

std::optional<Question> RetryQueue::take_due(std::int64_t place) {
  const auto earliest = due_.begin();
  if (earliest == due_.end() || earliest->first > place) return std::nullopt;
  const Question question = earliest->second;
  due_.erase(earliest);
  return question;
}

void RetryQueue::missed(const Question& question, std::int64_t place) {
  // Held places push the miss on to the next free one, so no waiting question is overwritten.
  std::int64_t due = place + RETRY_DISTANCE;
  while (due_.contains(due)) ++due;
  due_.emplace(due, question);
}

std::optional<Question> RetriedQuestions::next_question(int /*mask*/) {
  ++place_;
  return queue_.take_due(place_);
}

void RetriedQuestions::judged(const JudgedAnswer& answer) {
  if (!answer.correct) queue_.missed(answer.question, place_);
}
