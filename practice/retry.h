// Missed questions asked again later in the same run.
//
// A question answered wrongly comes back as the fourth question after it, with three others in
// between, and again after each further wrong answer, until it is answered right. A question
// asked again stands in for a new one and takes no draws from the random source: the plain drill
// draws a new question only at a place where no repeat is due, so every new question is the one
// it would have asked anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "drill/drill.h"
#include "drill/question.h"

// How many places after a miss the question is asked again.
constexpr std::int64_t RETRY_DISTANCE = 4;

// Missed questions waiting to be asked again, by their place in the run's order of questions
// (0, 1, 2, ...: every question asked counts, new or repeated).
//
// The drill asks for the question due at each place in turn and reports a miss at the place
// where the question was asked. Every waiting question is then due within the next
// RETRY_DISTANCE places, so no more than four ever wait, however long the run: a miss at place p
// adds one due at p + 4, and the one due at p, if any, has just been taken.
class RetryQueue {
 public:
  // Returns the waiting question due at `place`, and forgets it; nothing when none is due. A
  // question whose place the caller passed by without asking comes first, the earliest first.
  std::optional<Question> take_due(std::int64_t place);

  // Notes that `question`, asked at `place`, was answered wrongly: it is due again at
  // place + RETRY_DISTANCE, or at the first place after that which no waiting question holds.
  void missed(const Question& question, std::int64_t place);

  // Returns how many questions wait.
  std::size_t waiting() const { return due_.size(); }

 private:
  std::map<std::int64_t, Question> due_;
};

// A drill's questions with the missed ones asked again (--retry): at each place the question due
// again there, else none, and the plain drill draws a new one. It counts the places as it is asked
// for them, so it stands first among a drill's practices, asked for every question.
class RetriedQuestions final : public Practice {
 public:
  // Returns the question due again at the next place, if any.
  std::optional<Question> next_question(int mask) override;

  // Takes the judgement on the question asked last: a miss is asked again.
  void judged(const JudgedAnswer& answer) override;

 private:
  RetryQueue queue_;
  std::int64_t place_ = -1;  // the place of the question asked last
};
