#include "drill/line_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(AnswerValue, ReadsTheStartOfALineAsAtolWould) {
  struct Case {
    std::string text;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"7", 7},
      {" 7", 7},
      {"\t\v\f\r 7", 7},
      {"7abc", 7},
      {"+7", 7},
      {"-7", -7},
      {"4+8", 4},
      {"   63", 63},
      {"63 = всё", 63},
      {"007", 7},
      {"", 0},
      {"abc", 0},
      {"Семь", 0},
      {"--5", 0},
      {"+-5", 0},
      {"- 5", 0},
      {"+", 0},
      {"5-", 5},
      {"1 2", 1},
      {std::string("\0"
                   "5",
                   2),
       0},
      {std::string("5\0"
                   "7",
                   3),
       5},
      {"\xA0"
       "5",
       0},  // a no-break space in a single-byte set is no C white space
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", -2147483647 - 1},
      {"4294967300", 2147483647},  // wrapping would make this 4
      {"4294967359", 2147483647},  // and this 63
      {"99999999999999999999", 2147483647},
      {"-99999999999999999999", -2147483647 - 1},
      {"00000000000000000000042", 42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer_value(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(MenuChoice, JoinsCodesWithPlusSignsAndReadsEveryOtherLineAsAtolWould) {
  struct Case {
    std::string line;
    std::int32_t chosen;
  };
  const Case cases[] = {
      {"4+8", 12},
      {"16+32", 48},
      {" 1 + 32", 33},
      {"1+2+4+8+16+32", 63},
      {"\t4 +8 \r", 12},
      {"4+4", 4},  // a code repeated counts once
      {"3+5", 7},  // the codes of 3 and of 5 together
      // A code beyond every category chooses nothing, whatever it is joined with.
      {"64+1", 65},
      {"99999999999+1", 65},
      {"4294967300+4", 68},
      // Every other line is one number, as atol reads it.
      {"12", 12},
      {"4", 4},
      {"+4", 4},
      {"4+", 4},
      {"4 + ", 4},
      {"+4+8", 4},
      {"4++8", 4},
      {"4+-8", 4},
      {"-4+8", -4},
      {"4 8", 4},
      {"4+8 apples", 4},
      {"4+8=12", 4},
      {"4294967300", 2147483647},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(menu_choice(c.line), c.chosen) << '"' << c.line << '"';
}

}  // namespace
