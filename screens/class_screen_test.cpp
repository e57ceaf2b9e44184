#include "screens/class_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "practice/testing.h"
#include "words/words.h"

namespace {

const Question TWO_TIMES_THREE = {MULTIPLY, 2, 3, 6};

// Returns the entries that make `question` fluent within 3 seconds: right in a second on two days.
std::vector<JournalEntry> fluent(const Question& question) {
  return {answer_on("2026-12-01", question, true, 1), answer_on("2026-12-02", question, true, 1)};
}

// Returns the progress of `entries` on 2026-12-15, fluent within 3 seconds.
LearnerProgress progress_of(const std::vector<JournalEntry>& entries) {
  return counted<LearnerProgress>(entries, 3000, day_of("2026-12-15"));
}

// A class of three who have tried the multiplication alone, but for a two-digit sum: every one of
// them knows 2 * 3, Маша and Пётр know 7 * 8 too, and no one anything else. Пётр's journal had 3
// lines that could not be read.
ClassProgress three_learners() {
  std::vector<JournalEntry> masha = fluent(SEVEN_TIMES_EIGHT);
  for (const JournalEntry& entry : fluent(TWO_TIMES_THREE)) masha.push_back(entry);
  masha.push_back(answer_on("2026-12-15", TWO_DIGIT_SUM, false, 4));
  std::vector<JournalEntry> petr = fluent(TWO_TIMES_THREE);
  for (const JournalEntry& entry : fluent(SEVEN_TIMES_EIGHT)) petr.push_back(entry);
  ClassProgress group;
  group.add(progress_of(masha), "Маша", 0);
  group.add(progress_of(petr), "Пётр Иванов", 3);
  group.add(progress_of(fluent(TWO_TIMES_THREE)), "Zoe", 0);
  return group;
}

// The view of three_learners(), before its map's rows and after them.
constexpr const char* THREE_LEARNERS_HEAD =
    "Учеников: 3.\n"
    "\n"
    "  Ученик       ответов  верных  дней из 14  последний день   +   -   *   /\n"
    "  Маша               5     80%           2      2026-12-15   0   0   2   0\n"
    "  Пётр Иванов        4    100%           1      2026-12-02   0   0   2   0\n"
    "  Zoe                2    100%           1      2026-12-02   0   0   1   0\n"
    "  +, -, *, /: выучено примеров из 81.\n"
    "\n"
    "Карта класса, в клетке число учеников, которые ещё не выучили пример:\n"
    "  Зелёное число: выучили все; красное: не выучили больше половины.\n"
    "\n"
    "  Умножение\n"
    "     1 2 3 4 5 6 7 8 9\n";
constexpr const char* THREE_LEARNERS_TAIL =
    "  строка 7, столбец 8: 7 * 8 = 56\n"
    "\n"
    "Больше всего учеников ещё не выучили:\n"
    "  1 * 1 = 1, не выучили: 3 из 3\n"
    "  1 * 2 = 2, не выучили: 3 из 3\n"
    "  1 * 3 = 3, не выучили: 3 из 3\n"
    "  1 * 4 = 4, не выучили: 3 из 3\n"
    "  1 * 5 = 5, не выучили: 3 из 3\n"
    "  1 * 6 = 6, не выучили: 3 из 3\n"
    "  1 * 7 = 7, не выучили: 3 из 3\n"
    "  1 * 8 = 8, не выучили: 3 из 3\n"
    "  1 * 9 = 9, не выучили: 3 из 3\n"
    "  2 * 1 = 2, не выучили: 3 из 3\n"
    "\n"
    "Не удалось прочитать строк журнала ученика Пётр Иванов: 3.\n";

// Returns the rows of the map of three_learners(): in each cell the number of learners who have
// not learnt its fact.
std::string three_learners_rows() {
  std::string rows;
  for (int a = 1; a <= FACT_SIDE; ++a) {
    rows += "  " + std::to_string(a) + " ";
    for (int b = 1; b <= FACT_SIDE; ++b) {
      rows += ' ';
      rows += a == 2 && b == 3 ? '0' : a == 7 && b == 8 ? '1' : '3';
    }
    rows += '\n';
  }
  return rows;
}

TEST(ClassScreen, ShowsTheTableTheClasssMapTheFactsMostHaveNotLearntAndTheLinesSkipped) {
  MemoryConsole out(WORDS);
  print_class(out.console, three_learners());
  EXPECT_EQ(out.written(),
            console_text(THREE_LEARNERS_HEAD + three_learners_rows() + THREE_LEARNERS_TAIL));
}

TEST(ClassScreen, ColoursACellGreenWhenAllHaveLearntItRedWhenMoreThanHalfHaveNot) {
  MemoryConsole out(WORDS, STREAM_COLOURS);
  print_class(out.console, three_learners());
  const std::string written = out.written();
  const std::string green = colour_in_stream(Colour::RIGHT);
  const std::string red = colour_in_stream(Colour::WRONG);
  const std::string bold = colour_in_stream(Colour::QUESTION);
  const std::string own = colour_in_stream(Colour::OWN);
  // A colour is set where it changes, and the console's own comes back at the end of each row.
  for (const std::string& row :
       {"  1  " + red + "3 3 3 3 3 3 3 3 3" + own + "\n",
        "  2  " + red + "3 3 " + green + "0 " + red + "3 3 3 3 3 3" + own + "\n",
        "  7  " + red + "3 3 3 3 3 3 3 " + bold + "1 " + red + "3" + own + "\n"}) {
    EXPECT_NE(written.find(row), std::string::npos) << row << written;
  }
}

TEST(ClassScreen, ShowsAClassOfTenOrMoreInCellsOfTwoDigits) {
  // Twelve learners: one knows 7 * 8, and no one anything else.
  ClassProgress group;
  group.add(progress_of(fluent(SEVEN_TIMES_EIGHT)), "Ученик 1", 0);
  for (int i = 2; i <= 12; ++i) {
    group.add(progress_of({answer_on("2026-12-15", SEVEN_TIMES_EIGHT, false, 1)}),
              "Ученик " + std::to_string(i), 0);
  }
  MemoryConsole out(WORDS);
  print_class(out.console, group);
  const std::string written = out.written();
  EXPECT_NE(written.find(console_text("  Умножение\n"
                                      "      1  2  3  4  5  6  7  8  9\n"
                                      "  1  12 12 12 12 12 12 12 12 12\n")),
            std::string::npos)
      << written;
  EXPECT_NE(written.find(console_text("  7  12 12 12 12 12 12 12 11 12\n")), std::string::npos)
      << written;
}

TEST(ClassScreen, WritesANamesLettersInTheConsolesSetAndItsControlCharactersAsQuestionMarks) {
  // Neither name has a fact learnt, so the view is its table and the map.
  const std::vector<JournalEntry> tried = {answer_on("2026-12-15", SEVEN_TIMES_EIGHT, true, 9)};
  ClassProgress group;
  group.add(progress_of(tried), "Ёжик", 0);
  group.add(progress_of(tried), "Zoë\x1b[2J", 0);
  const std::string table =
      "Учеников: 2.\n"
      "\n"
      "  Ученик   ответов  верных  дней из 14  последний день   +   -   *   /\n"
      "  Ёжик           1    100%           1      2026-12-15   0   0   0   0\n"
      "  %s        1    100%           1      2026-12-15   0   0   0   0\n";
  struct Case {
    std::string charset;
    const char* zoe;  // the second name, as the console shows it
  };
  // UTF-8 has ë; KOI8-R, CP1251 and code page 866 have Ё but not ë.
  std::vector<Case> cases = {{TEST_CHARSET, "Zoë?[2J"}};
#ifndef _WIN32
  cases.insert(cases.end(), {{"KOI8-R", "Zo??[2J"}, {"CP1251", "Zo??[2J"}, {"CP866", "Zo??[2J"}});
#endif
  for (const Case& c : cases) {
    std::FILE* stream = std::tmpfile();
    {
      Console console({stream, false, ColourMode::NONE, c.charset}, WORDS);
      print_class(console, group);
      console.flush();
    }
    std::string expected = table;
    expected.replace(expected.find("%s"), 2, c.zoe);
    EXPECT_EQ(stream_contents(stream).substr(0, console_text(expected, c.charset).size()),
              console_text(expected, c.charset))
        << c.charset;
    std::fclose(stream);
  }
}

}  // namespace
