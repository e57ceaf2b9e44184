#include "drill/tables.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "drill/random.h"

namespace {

TEST(Tables, ReadsListsOfTablesAndRefusesAnythingElse) {
  struct Case {
    std::string_view list;
    std::optional<std::string> read;  // as tables_text writes what was read
  };
  const Case cases[] = {
      {"7", "7"},
      {"2-5", "2-5"},
      {"2-5,9", "2-5,9"},
      {"9,2-5", "2-5,9"},
      {"1-9", "1-9"},
      {"3,4", "3-4"},
      {"2-2", "2"},
      {"1,3,5,7,9", "1,3,5,7,9"},
      {"2-5,4-7", "2-7"},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"10", std::nullopt},
      {"1-10", std::nullopt},
      {"5-2", std::nullopt},
      {"-3", std::nullopt},
      {"3-", std::nullopt},
      {"2,", std::nullopt},
      {",2", std::nullopt},
      {"2,,3", std::nullopt},
      {"2 - 5", std::nullopt},
      {" 7", std::nullopt},
      {"+7", std::nullopt},
      {"2-5-7", std::nullopt},
      {"x", std::nullopt},
      {"07", "7"},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list));
    const std::optional<Tables> tables = read_tables(c.list);
    ASSERT_EQ(tables.has_value(), c.read.has_value());
    if (tables) {
      EXPECT_EQ(tables_text(*tables), *c.read);
    }
  }
  EXPECT_EQ(tables_text(ALL_TABLES), "1-9");
  EXPECT_EQ(read_tables("1-9"), ALL_TABLES);
}

// Draws `count` questions of `mask` under `tables` from a seeded source.
std::map<Category, int> draw(int mask, Tables tables, int count,
                             std::map<std::pair<int, int>, int>* facts = nullptr) {
  Random random;
  random.seed(11);
  std::map<Category, int> by_category;
  for (int i = 0; i < count; ++i) {
    const Question question = make_question(mask, tables, random);
    ++by_category[question.category];
    EXPECT_TRUE(can_be_asked(question)) << question_text(question);
    EXPECT_TRUE(in_tables(question, tables)) << question_text(question);
    if (facts && has_tables(*category_of(question.category))) {
      ++(*facts)[operands_of(question)];
    }
  }
  return by_category;
}

TEST(Tables, LimitTheMultiplicationTableAndDivisionAndKeepEachCategorysShare) {
  constexpr int COUNT = 60000;
  const Tables two_to_five = *read_tables("2-5");
  std::map<std::pair<int, int>, int> facts;
  const std::map<Category, int> limited = draw(ALL_CATEGORIES, two_to_five, COUNT, &facts);
  const std::map<Category, int> whole = draw(ALL_CATEGORIES, ALL_TABLES, COUNT);
  for (const CategoryRow& row : CATEGORIES) {
    SCOPED_TRACE(static_cast<int>(row.code));
    const int share = whole.at(row.code);
    EXPECT_NEAR(limited.at(row.code), share, share * 0.05);
  }
  // Every fact of the tables comes up, each about as often, and none outside them.
  EXPECT_EQ(facts.size(), 56u);
  for (const auto& [operands, times] : facts) {
    EXPECT_TRUE(two_to_five.has(operands.first) || two_to_five.has(operands.second));
    EXPECT_GT(times, 2 * (limited.at(MULTIPLY) + limited.at(DIVIDE)) / 56 / 3);
  }
}

TEST(Tables, AllOfThemAskWhatTheDrillAlwaysAsked) {
  Random limited;
  Random plain;
  limited.seed(3);
  plain.seed(3);
  for (int i = 0; i < 1000; ++i) {
    const Question a = make_question(ALL_CATEGORIES, ALL_TABLES, limited);
    const Question b = make_question(ALL_CATEGORIES, plain);
    ASSERT_EQ(question_text(a), question_text(b));
  }
}

}  // namespace
