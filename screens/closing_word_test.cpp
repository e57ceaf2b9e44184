#include "screens/closing_word.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/testing.h"
#include "words/words.h"

namespace {

// A session of `answers` after a journal of `journal`, each answer as a focused drill counts it
// in the book first; returns the word at its end, written in `colours`.
std::string word_after(const std::vector<JournalEntry>& journal,
                       const std::vector<JudgedAnswer>& answers, Tables tables = ALL_TABLES,
                       ColourMode colours = ColourMode::NONE) {
  FactBook book(3000);
  for (const JournalEntry& entry : journal) book.add(entry);
  ClosingWord word(book, tables);
  const std::chrono::sys_days today = day_of("2026-12-15");
  for (const JudgedAnswer& answer : answers) {
    book.add(today, SESSION_INSTANT, answer);
    word.judged(answer);
  }
  MemoryConsole out(WORDS, colours);
  word.print_closing_word(out.console);
  return out.written();
}

// An answer to `question`, right or wrong, in a second.
JudgedAnswer answered(const Question& question, bool right) {
  return {question, right ? question.answer : question.answer + 1, right, 1, 1000};
}

const Question TWO_THREE = {MULTIPLY, 2, 3, 6};
const Question SEVEN_EIGHT = {MULTIPLY, 7, 8, 56};
const Question SIX_NINE = {MULTIPLY, 6, 9, 54};
const Question TWO_DIGIT = {SUB_10_100, 47, 19, 28};

// 2 * 3 right within the fluency time yesterday: right again today, it is learnt.
const std::vector<JournalEntry> YESTERDAY = {
    entry_at("2026-12-14T09:00:00+03:00", TWO_THREE, true, 1000)};

TEST(ClosingWord, TellsTheMissesOnceEachTheFactsLearntAndEachCategorysLearntFacts) {
  const std::vector<JudgedAnswer> session = {
      answered(SEVEN_EIGHT, false), answered(TWO_THREE, true), answered(TWO_DIGIT, false),
      answered(SEVEN_EIGHT, false), answered(SIX_NINE, false), answered({ADD_1_10, 3, 4, 7}, true),
  };
  EXPECT_EQ(word_after(YESTERDAY, session),
            console_text("Ошибки сегодня: 7 * 8 = 56, 47 - 19 = 28, 6 * 9 = 54\n"
                         "Выучены сегодня: 2 * 3 = 6\n"
                         "Сложение 1-10: выучено 0 из 81\n"
                         "Умножение: выучено 1 из 81\n"
                         "\n"));
  // Of the tables being taught, the facts of the multiplication table are theirs alone.
  EXPECT_EQ(word_after(YESTERDAY, {answered(TWO_THREE, true)}, *read_tables("2-3")),
            console_text("Ошибок сегодня нет.\n"
                         "Выучены сегодня: 2 * 3 = 6\n"
                         "Умножение: выучено 1 из 32\n"
                         "\n"));
  // A fact learnt before is not learnt today; a two-digit category has no learnt facts.
  EXPECT_EQ(word_after({}, {answered(TWO_DIGIT, true)}), console_text("Ошибок сегодня нет.\n\n"));
}

TEST(ClosingWord, GoesOnOverLinesOfTwoBlanksIndentWithinEightyColumns) {
  std::vector<JudgedAnswer> session;
  for (int b = 1; b <= FACT_SIDE; ++b) session.push_back(answered({MULTIPLY, 7, b, 7 * b}, false));
  EXPECT_EQ(
      word_after({}, session),
      console_text("Ошибки сегодня: 7 * 1 = 7, 7 * 2 = 14, 7 * 3 = 21, 7 * 4 = 28, 7 * 5 = 35,\n"
                   "  7 * 6 = 42, 7 * 7 = 49, 7 * 8 = 56, 7 * 9 = 63\n"
                   "Умножение: выучено 0 из 81\n"
                   "\n"));
}

TEST(ClosingWord, ShowsMissesInTheColourOfAWrongAnswerAndLearntFactsInThatOfARightOne) {
  const std::string red = colour_in_stream(Colour::WRONG);
  const std::string green = colour_in_stream(Colour::RIGHT);
  const std::string grey = colour_in_stream(Colour::DIM);
  EXPECT_EQ(word_after(YESTERDAY,
                       {answered(SEVEN_EIGHT, false), answered(SIX_NINE, false),
                        answered(TWO_THREE, true)},
                       ALL_TABLES, STREAM_COLOURS),
            console_text(grey + "Ошибки сегодня: " + red + "7 * 8 = 56" + grey + ", " + red +
                         "6 * 9 = 54" + grey + "\nВыучены сегодня: " + green + "2 * 3 = 6" + grey +
                         "\nУмножение: выучено 1 из 81\n\n"));
}

}  // namespace
