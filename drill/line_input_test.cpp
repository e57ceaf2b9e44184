#include "drill/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

TEST(ParseNumber, ReadsTheStartOfALineAsAtolWould) {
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
    EXPECT_EQ(parse_number(c.text.data(), c.text.size()), c.expected) << '"' << c.text << '"';
  }
}

TEST(ReadLineValue, ReadsOneWholeLineAtATime) {
  const std::string long_line = "12" + std::string(1 << 20, 'x') + "34";
  std::FILE* in = input_stream("5\n\n -3 x\r\n" + long_line + "\n7\r\n9");
  const std::vector<LineValue> expected = {{true, 5}, {true, 0}, {true, -3}, {true, 12},
                                           {true, 7}, {true, 9}, {false, 0}, {false, 0}};
  for (const LineValue& e : expected) {
    const LineValue got = read_line_value(in);
    EXPECT_EQ(got.read, e.read);
    EXPECT_EQ(got.value, e.value);
  }
  std::fclose(in);
}

TEST(ReadLineValue, FindsNoLineInEmptyInput) {
  std::FILE* in = input_stream("");
  EXPECT_FALSE(read_line_value(in).read);
  std::fclose(in);
}

}  // namespace
