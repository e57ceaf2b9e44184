#include "drill/retry.h"

std::optional<Question> RetryQueue::take_due(std::int64_t place) {
  const auto earliest = due_.begin();
  if (earliest == due_.end() || earliest->first > place) return std::nullopt;
  const Question question = earliest->second;
  due_.erase(earliest);
  return question;
}

void RetryQueue::missed(const Question& question, std::int64_t place) {
  std::int64_t due = place + RETRY_DISTANCE;
  while (due_.contains(due)) ++due;
  due_.emplace(due, question);
}
