#include "drill/line_input.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iterator>
#include <string>
#include <vector>

#include "tests/test_support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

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

// Returns what the lines of `text` read as, as (status, value, joined) in turn, up to and
// including the first that is no line.
std::vector<LineValue> lines_of(const std::string& text) {
  std::FILE* in = input_stream(text);
  LineReader reader(in);
  std::vector<LineValue> lines;
  do {
    lines.push_back(reader.read());
  } while (lines.back().status == LineStatus::LINE);
  std::fclose(in);
  return lines;
}

TEST(LineReader, ReadsOneWholeLineAtATime) {
  const std::string long_line = "12" + std::string(1 << 20, 'x') + "34";
  const std::vector<LineValue> lines = lines_of("5\n\n -3 x\r\n" + long_line + "\n7\r\n9");
  const std::int32_t values[] = {5, 0, -3, 12, 7, 9};
  ASSERT_EQ(lines.size(), std::size(values) + 1);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    EXPECT_EQ(lines[i].status, LineStatus::LINE);
    EXPECT_EQ(lines[i].value, values[i]);
  }
  EXPECT_EQ(lines.back().status, LineStatus::END_OF_INPUT);
  EXPECT_EQ(lines_of("")[0].status, LineStatus::END_OF_INPUT);
}

TEST(LineReader, JoinsNumbersWithPlusSigns) {
  struct Case {
    std::string line;
    std::int32_t joined;  // -1: not numbers joined by "+"
    std::int32_t value;
  };
  const Case cases[] = {
      {"4+8", 12, 4},
      {"16+32", 48, 16},
      {" 1 + 32", 33, 1},
      {"1+2+4+8+16+32", 63, 1},
      {"\t4 +8 \r", 12, 4},
      {"4+4", 4, 4},  // a code repeated counts once
      {"3+5", 7, 3},  // the codes of 3 and of 5 together
      {"64+1", 65, 64},
      {"99999999999+1", 65, 2147483647},
      // Every other line is one number, as atol reads it.
      {"4", -1, 4},
      {"+4", -1, 4},
      {"4+", -1, 4},
      {"4 + ", -1, 4},
      {"+4+8", -1, 4},
      {"4++8", -1, 4},
      {"4+-8", -1, 4},
      {"-4+8", -1, -4},
      {"4 8", -1, 4},
      {"4+8 apples", -1, 4},
      {"4+8=12", -1, 4},
      {"", -1, 0},
  };
  for (const Case& c : cases) {
    const LineValue line = lines_of(c.line + "\n")[0];
    EXPECT_EQ(line.joined, c.joined) << '"' << c.line << '"';
    EXPECT_EQ(line.value, c.value) << '"' << c.line << '"';
  }
}

#ifndef _WIN32
TEST(LineReader, GoesOnWithTheSameLineAfterAFailedRead) {
  // A pipe that has nothing more yet, read without waiting: the read fails with EAGAIN halfway
  // through a line, and the rest of the line comes later.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  std::FILE* in = fdopen(ends[0], "r");
  LineReader reader(in);
  ASSERT_EQ(write(ends[1], "1", 1), 1);
  LineValue line = reader.read();
  EXPECT_EQ(line.status, LineStatus::FAILED);
  EXPECT_EQ(line.error, EAGAIN);
  ASSERT_EQ(write(ends[1], "2+4\n", 4), 4);
  close(ends[1]);
  line = reader.read();
  EXPECT_EQ(line.status, LineStatus::LINE);
  EXPECT_EQ(line.value, 12);
  EXPECT_EQ(line.joined, 12 | 4);
  EXPECT_EQ(reader.read().status, LineStatus::END_OF_INPUT);
  std::fclose(in);
}
#endif

}  // namespace
