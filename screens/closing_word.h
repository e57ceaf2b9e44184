// The word at the end of a focused session (--focus), after its last report: the facts missed in
// it, with their answers; the facts that became learnt in it; and how many facts of each category
// practised, tracked fact by fact, are learnt:
//   Ошибки сегодня: 7 * 8 = 56, 6 * 9 = 54
//   Выучены сегодня: 3 * 4 = 12
//   Умножение: выучено 42 из 81
// Missed and learnt facts in the drill's colours of a wrong and a right answer, the rest in its
// grey, as the report.
#pragma once

#include <vector>

#include "drill/drill.h"
#include "drill/tables.h"
#include "platform/console.h"
#include "practice/facts.h"

// A practice that chooses no question: it hears the session's answers, and speaks at its end.
class ClosingWord final : public Practice {
 public:
  // Speaks of what `facts` know, which must outlive it and which the focused practice keeps up
  // to date, with the facts of `tables` counted; what they know now is the start of the session.
  ClosingWord(const FactBook& facts, Tables tables);

  // Hears an answer: a miss is told at the end, and its category is practised.
  void judged(const JudgedAnswer& answer) override;

  // Writes the word, ending with an empty line.
  void print_closing_word(Console& console) override;

 private:
  const FactBook& facts_;
  Tables tables_;
  std::vector<bool> learnt_before_;  // of each fact, in the order of TRACKED_BY_FACT, a, then b
  std::vector<Question> missed_;     // each question missed in the session once, the first first
  int practised_ = 0;                // the categories of the questions answered
};
