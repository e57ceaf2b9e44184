#include "console/console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/test_streams.h"

namespace {

std::string format_number(const ConsoleFormat& format, std::int64_t value,
                          std::int64_t second = 0) {
  std::FILE* stream = std::tmpfile();
  print_console_number(stream, format, value, second);
  std::string written = stream_contents(stream);
  close_stream(stream);
  return written;
}

TEST(PrintConsoleNumber, WritesFormatsAsPrintfWould) {
  struct Case {
    ConsoleFormat format;
    std::int64_t value;
    const char* expected;
    std::int64_t second = 0;
  };
  const Case cases[] = {
      {"%d", 0, "0"},
      {"%d", 7, "7"},
      {"%d", -7, "-7"},
      {"%d", 99, "99"},
      {"%d", 100, "100"},
      {" (%d", 12, " (12"},
      {"%d)", -2147483648LL, "-2147483648)"},
      {"%d%%.\n", 66, "66%.\n"},
      {"%d%%.\n", 100, "100%.\n"},
      {"%d\n", 63, "63\n"},
      {" %d / %d = ", 81, " 81 / 9 = ", 9},
      {"%d * %d = ", 1, "1 * 0 = "},
      {"%d%%%%", 50, "50%%"},
      {"%%d is %d", 1, "%d is 1"},
      {"%d", 140733193322495LL, "140733193322495"},
      {"%d", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {"no number", 5, "no number"},
      {"", 5, ""},
      // Pieces of the longest length, 16 characters, kept whole.
      {"Answers so far: %d, of them right", 5, "Answers so far: 5, of them right"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_number(c.format, c.value, c.second), c.expected) << c.expected;
  }
}

TEST(PrintConsoleNumber, WritesEveryNumberAroundTheShortOnesAsPrintfWould) {
  // The numbers below 1000 are written from a table, the rest digit by digit; the piece after a
  // number must follow its last digit, whatever its length.
  static constexpr ConsoleFormat FORMAT = "<%d|%d>";
  for (std::int64_t n = -1100; n <= 1100; ++n) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "<%lld|%lld>", static_cast<long long>(n),
                  static_cast<long long>(1100 - n));
    ASSERT_EQ(format_number(FORMAT, n, 1100 - n), expected);
  }
}

TEST(ShouldUseColour, NeedsATerminalWithANamedTypeAndNoOptOut) {
  struct Case {
    bool is_terminal;
    const char* term;
    const char* no_color;
    bool expected;
  };
  const Case cases[] = {
      {true, "xterm-256color", nullptr, true},
      {true, "linux", nullptr, true},
      {false, "xterm", nullptr, false},  // a pipe or a file
      {true, nullptr, nullptr, false},   // TERM unset
      {true, "", nullptr, false},        // TERM set but empty
      {true, "dumb", nullptr, false},
      {true, "xterm", "1", false},
      {true, "xterm", "", false},  // NO_COLOR counts as soon as it is set
  };
  for (const Case& c : cases) {
    EXPECT_EQ(should_use_colour(c.is_terminal, c.term, c.no_color), c.expected)
        << c.is_terminal << " TERM=" << (c.term ? c.term : "(unset)")
        << " NO_COLOR=" << (c.no_color ? c.no_color : "(unset)");
  }
}

TEST(AnsiColourSequence, SetsTheWholeStateOnBlack) {
  EXPECT_STREQ(ansi_colour_sequence(COLOUR_QUESTION), "\x1b[0;97;40m");
  EXPECT_STREQ(ansi_colour_sequence(COLOUR_RIGHT), "\x1b[0;92;40m");
  EXPECT_STREQ(ansi_colour_sequence(COLOUR_WRONG), "\x1b[0;91;40m");
  EXPECT_STREQ(ansi_colour_sequence(COLOUR_DIM), "\x1b[0;90;40m");
  EXPECT_STREQ(ansi_colour_sequence(0x07), "");
}

}  // namespace
