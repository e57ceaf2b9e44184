#include "screens/fact_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "practice/testing.h"
#include "words/words.h"

namespace {

// A try of a fact: its question, its date ("2026-12-15"), right or not, and its milliseconds.
struct Try {
  Question question;
  const char* date;
  bool right;
  std::int64_t milliseconds;
};

// Returns the facts of `tries`, counted in their order, with the fluency time of 3 seconds
// unless told.
FactBook book_of(const std::vector<Try>& tries, std::int64_t fluent_milliseconds = 3000) {
  FactBook book(fluent_milliseconds);
  for (const Try& t : tries) {
    book.add(
        entry_at(std::string(t.date) + "T09:00:00+03:00", t.question, t.right, t.milliseconds));
  }
  return book;
}

// Facts in each state: 2 * 3 fluent (right within 3 seconds on two days), 4 * 5 learning (right
// once), 7 * 8 missed (wrong at last, after two good days) and every other one new.
const std::vector<Try> MULTIPLICATION_TRIES = {
    {{MULTIPLY, 2, 3, 6}, "2026-12-14", true, 2000},
    {{MULTIPLY, 7, 8, 56}, "2026-12-14", true, 1000},
    {{MULTIPLY, 2, 3, 6}, "2026-12-15", true, 3000},
    {{MULTIPLY, 7, 8, 56}, "2026-12-15", true, 1000},
    {{MULTIPLY, 4, 5, 20}, "2026-12-15", true, 9000},
    {{MULTIPLY, 7, 8, 56}, "2026-12-16", false, 1000},
};

// Returns what print_fact_maps writes of `book` on `out`.
std::string maps_of(MemoryConsole& out, const FactBook& book) {
  print_fact_maps(out.console, book);
  return out.written();
}

// What learnt means, as the legend's second line says it with the fluency time of 3 seconds.
const std::string LEARNT_MEANS =
    "  выучен: верно и не дольше 3 с в два последних дня, когда его решали\n";

// The map of MULTIPLICATION_TRIES in the block symbols, and in the plain ones.
constexpr const char* MULTIPLICATION_MAP =
    "\n"
    "Карта примеров:\n"
    "  █ выучен   ▒ закрепляется   x с ошибкой   · новый\n"
    "  выучен: верно и не дольше 3 с в два последних дня, когда его решали\n"
    "\n"
    "  Умножение\n"
    "     1 2 3 4 5 6 7 8 9\n"
    "  1  · · · · · · · · ·\n"
    "  2  · · █ · · · · · ·\n"
    "  3  · · · · · · · · ·\n"
    "  4  · · · · ▒ · · · ·\n"
    "  5  · · · · · · · · ·\n"
    "  6  · · · · · · · · ·\n"
    "  7  · · · · · · · x ·\n"
    "  8  · · · · · · · · ·\n"
    "  9  · · · · · · · · ·\n"
    "  строка 7, столбец 8: 7 * 8 = 56\n"
    "  выучено 1 из 81\n";
constexpr const char* MULTIPLICATION_MAP_PLAIN =
    "\n"
    "Карта примеров:\n"
    "  # выучен   + закрепляется   x с ошибкой   . новый\n"
    "  выучен: верно и не дольше 3 с в два последних дня, когда его решали\n"
    "\n"
    "  Умножение\n"
    "     1 2 3 4 5 6 7 8 9\n"
    "  1  . . . . . . . . .\n"
    "  2  . . # . . . . . .\n"
    "  3  . . . . . . . . .\n"
    "  4  . . . . + . . . .\n"
    "  5  . . . . . . . . .\n"
    "  6  . . . . . . . . .\n"
    "  7  . . . . . . . x .\n"
    "  8  . . . . . . . . .\n"
    "  9  . . . . . . . . .\n"
    "  строка 7, столбец 8: 7 * 8 = 56\n"
    "  выучено 1 из 81\n";

TEST(FactMap, ShowsEachStateBySymbolWithALegendAnExampleAndTheFluentCount) {
  MemoryConsole out(WORDS);
  // UTF-8, and every OEM code page of a Windows console, have the block symbols.
  ASSERT_TRUE(out.console.shows(MAP_FLUENT) && out.console.shows(MAP_NEW));
  EXPECT_EQ(maps_of(out, book_of(MULTIPLICATION_TRIES)), console_text(MULTIPLICATION_MAP));
}

TEST(FactMap, LeavesTheFactsOutsideTheTablesBlankAndCountsThoseOfTheTables) {
  // Under the tables 2 and 7: 4 * 5, outside them, blank though tried; 2 * 3, fluent, counted of
  // the 32 facts of the two tables.
  MemoryConsole out(WORDS);
  print_fact_maps(out.console, book_of(MULTIPLICATION_TRIES), *read_tables("2,7"));
  EXPECT_EQ(out.written(), console_text("\n"
                                        "Карта примеров:\n"
                                        "  █ выучен   ▒ закрепляется   x с ошибкой   · новый\n" +
                                        LEARNT_MEANS +
                                        "  пустая клетка: пример не из таблиц 2,7\n"
                                        "\n"
                                        "  Умножение\n"
                                        "     1 2 3 4 5 6 7 8 9\n"
                                        "  1    ·         ·    \n"
                                        "  2  · · █ · · · · · ·\n"
                                        "  3    ·         ·    \n"
                                        "  4    ·         ·    \n"
                                        "  5    ·         ·    \n"
                                        "  6    ·         ·    \n"
                                        "  7  · · · · · · · x ·\n"
                                        "  8    ·         ·    \n"
                                        "  9    ·         ·    \n"
                                        "  строка 7, столбец 8: 7 * 8 = 56\n"
                                        "  выучено 1 из 32\n"));
}

TEST(FactMap, SaysWhatLearntMeansWithTheFluencyTimeItIsJudgedBy) {
  // With 9 seconds, 4 * 5, answered in 9, is learning as well; the legend says the time.
  MemoryConsole out(WORDS);
  const std::string maps = maps_of(out, book_of(MULTIPLICATION_TRIES, 9000));
  EXPECT_NE(maps.find(console_text("  выучен: верно и не дольше 9 с в два последних дня, когда его "
                                   "решали\n")),
            std::string::npos)
      << maps;
}

TEST(FactMap, ShowsTheCategoriesWithTriesInTheMenusOrderTwoAbreast) {
  // One try of each category, in the opposite order: 9 + 9 learning, (1 + 9) - 9 missed,
  // 2 * 3 and (9 * 1) / 1 fluent; and a two-digit sum, which is no fact.
  const std::vector<Try> tries = {
      {{DIVIDE, 9, 1, 9}, "2026-12-14", true, 1000},
      {{MULTIPLY, 2, 3, 6}, "2026-12-14", true, 1000},
      {{SUB_1_10, 10, 9, 1}, "2026-12-14", false, 1000},
      {{ADD_1_10, 9, 9, 18}, "2026-12-14", true, 1000},
      {{ADD_10_100, 35, 47, 82}, "2026-12-14", true, 1000},
      {{DIVIDE, 9, 1, 9}, "2026-12-15", true, 1000},
      {{MULTIPLY, 2, 3, 6}, "2026-12-15", true, 1000},
  };
  const std::string maps =
      "\n"
      "Карта примеров:\n"
      "  █ выучен   ▒ закрепляется   x с ошибкой   · новый\n"
      "  выучен: верно и не дольше 3 с в два последних дня, когда его решали\n"
      "\n"
      "  Сложение 1-10                       Вычитание 1-10\n"
      "     1 2 3 4 5 6 7 8 9                   1 2 3 4 5 6 7 8 9\n"
      "  1  · · · · · · · · ·                1  · · · · · · · · x\n"
      "  2  · · · · · · · · ·                2  · · · · · · · · ·\n"
      "  3  · · · · · · · · ·                3  · · · · · · · · ·\n"
      "  4  · · · · · · · · ·                4  · · · · · · · · ·\n"
      "  5  · · · · · · · · ·                5  · · · · · · · · ·\n"
      "  6  · · · · · · · · ·                6  · · · · · · · · ·\n"
      "  7  · · · · · · · · ·                7  · · · · · · · · ·\n"
      "  8  · · · · · · · · ·                8  · · · · · · · · ·\n"
      "  9  · · · · · · · · ▒                9  · · · · · · · · ·\n"
      "  строка 7, столбец 8: 7 + 8 = 15     строка 7, столбец 8: 15 - 8 = 7\n"
      "  выучено 0 из 81                     выучено 0 из 81\n"
      "\n"
      "  Умножение                           Деление\n"
      "     1 2 3 4 5 6 7 8 9                   1 2 3 4 5 6 7 8 9\n"
      "  1  · · · · · · · · ·                1  · · · · · · · · ·\n"
      "  2  · · █ · · · · · ·                2  · · · · · · · · ·\n"
      "  3  · · · · · · · · ·                3  · · · · · · · · ·\n"
      "  4  · · · · · · · · ·                4  · · · · · · · · ·\n"
      "  5  · · · · · · · · ·                5  · · · · · · · · ·\n"
      "  6  · · · · · · · · ·                6  · · · · · · · · ·\n"
      "  7  · · · · · · · · ·                7  · · · · · · · · ·\n"
      "  8  · · · · · · · · ·                8  · · · · · · · · ·\n"
      "  9  · · · · · · · · ·                9  █ · · · · · · · ·\n"
      "  строка 7, столбец 8: 7 * 8 = 56     строка 7, столбец 8: 56 / 8 = 7\n"
      "  выучено 1 из 81                     выучено 1 из 81\n";
  MemoryConsole all(WORDS);
  EXPECT_EQ(maps_of(all, book_of(tries)), console_text(maps));

  // Without the subtraction, three maps: the third alone below the first.
  std::vector<Try> three;
  for (const Try& t : tries) {
    if (t.question.category != SUB_1_10) three.push_back(t);
  }
  MemoryConsole shown(WORDS);
  const std::string got = maps_of(shown, book_of(three));
  const std::size_t third = got.find(console_text("\n  Деление\n     1 2 3 4 5 6 7 8 9\n"));
  ASSERT_NE(third, std::string::npos) << got;
  EXPECT_EQ(got.substr(0, third).find(console_text("Вычитание")), std::string::npos);
  EXPECT_EQ(got.substr(third), console_text("\n"
                                            "  Деление\n"
                                            "     1 2 3 4 5 6 7 8 9\n"
                                            "  1  · · · · · · · · ·\n"
                                            "  2  · · · · · · · · ·\n"
                                            "  3  · · · · · · · · ·\n"
                                            "  4  · · · · · · · · ·\n"
                                            "  5  · · · · · · · · ·\n"
                                            "  6  · · · · · · · · ·\n"
                                            "  7  · · · · · · · · ·\n"
                                            "  8  · · · · · · · · ·\n"
                                            "  9  █ · · · · · · · ·\n"
                                            "  строка 7, столбец 8: 56 / 8 = 7\n"
                                            "  выучено 1 из 81\n"));

  // No fact tried, a two-digit sum whatever: no map at all.
  MemoryConsole none(WORDS);
  EXPECT_EQ(maps_of(none, book_of({{{ADD_10_100, 35, 47, 82}, "2026-12-14", true, 1000}})), "");
}

TEST(FactMap, ColoursEachStateAndGivesTheConsoleItsOwnColoursBack) {
  MemoryConsole out(WORDS, STREAM_COLOURS);
  const std::string green = colour_in_stream(Colour::RIGHT);
  const std::string red = colour_in_stream(Colour::WRONG);
  const std::string bold = colour_in_stream(Colour::QUESTION);
  const std::string grey = colour_in_stream(Colour::DIM);
  const std::string own = colour_in_stream(Colour::OWN);
  // The cells of each row, a = 1 to 9, in their colours.
  const std::string new_cells = grey + "· · · · · · · · ·" + own;
  const std::string rows[] = {
      new_cells,
      grey + "· · " + green + "█ " + grey + "· · · · · ·" + own,
      new_cells,
      grey + "· · · · " + bold + "▒ " + grey + "· · · ·" + own,
      new_cells,
      new_cells,
      grey + "· · · · · · · " + red + "x " + grey + "·" + own,
      new_cells,
      new_cells,
  };
  std::string expected = "\nКарта примеров:\n  " + green + "█" + own + " выучен   " + bold + "▒" +
                         own + " закрепляется   " + red + "x" + own + " с ошибкой   " + grey + "·" +
                         own + " новый\n" + LEARNT_MEANS +
                         "\n  Умножение\n     1 2 3 4 5 6 7 8 9\n";
  for (int a = 1; a <= FACT_SIDE; ++a) {
    expected += "  " + std::to_string(a) + "  " + rows[a - 1] + "\n";
  }
  expected += "  строка 7, столбец 8: 7 * 8 = 56\n  выучено 1 из 81\n";
  EXPECT_EQ(maps_of(out, book_of(MULTIPLICATION_TRIES)), console_text(expected));
}

#ifndef _WIN32
TEST(FactMap, TakesThePlainSymbolsWhereTheConsoleLacksABlockSymbol) {
  // CP1251 has the middle dot but no block; KOI8-R and code page 866 have every symbol.
  struct Case {
    const char* charset;
    const char* map;
  };
  const Case cases[] = {
      {"CP1251", MULTIPLICATION_MAP_PLAIN},
      {"KOI8-R", MULTIPLICATION_MAP},
      {"CP866", MULTIPLICATION_MAP},
  };
  for (const Case& c : cases) {
    std::FILE* stream = std::tmpfile();
    {
      Console console({stream, false, ColourMode::NONE, c.charset}, WORDS);
      print_fact_maps(console, book_of(MULTIPLICATION_TRIES));
      console.flush();
    }
    EXPECT_EQ(stream_contents(stream), console_text(c.map, c.charset)) << c.charset;
    std::fclose(stream);
  }
}
#endif

}  // namespace
