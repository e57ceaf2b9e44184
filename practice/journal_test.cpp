#include "practice/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing.h"
#include "practice/testing.h"
#include "words/messages.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace {

// Returns every field of `entry`, each written on its own, between bars.
std::string fields_of(const JournalEntry& entry) {
  const JudgedAnswer& a = entry.answer;
  const Question& q = a.question;
  return time_text(entry.time) + "|" + std::to_string(static_cast<int>(q.category)) + "|" +
         std::to_string(q.first) + "|" + std::to_string(q.second) + "|" + std::to_string(q.answer) +
         "|" + std::to_string(a.given) + "|" + (a.correct ? "right" : "wrong") + "|" +
         std::to_string(a.milliseconds) + "|" + std::to_string(a.seconds);
}

// Returns the fields of the entry that `line` parses as, or "none".
std::string parsed(std::string_view line) {
  const std::optional<JournalEntry> entry = parse_journal_line(line);
  return entry ? fields_of(*entry) : "none";
}

// The fields of a good line: 7 * 8 answered 54 in 5.25 seconds.
const std::array<std::string, 7> GOOD = {
    "2026-12-15T09:12:03+03:00", "16", "7 * 8", "56", "54", "0", "5.250"};
const std::string GOOD_LINE = "2026-12-15T09:12:03+03:00\t16\t7 * 8\t56\t54\t0\t5.250";
const std::string GOOD_FIELDS = "2026-12-15T09:12:03+03:00|16|7|8|56|54|wrong|5250|5";

// Returns the good line with its field `index` replaced by `text`.
std::string with_field(std::size_t index, std::string_view text) {
  std::string line;
  for (std::size_t i = 0; i < GOOD.size(); ++i) {
    if (i > 0) line += '\t';
    line += i == index ? std::string(text) : GOOD[i];
  }
  return line;
}

// Returns a local time of a date and a time of day, with its offset in seconds.
LocalTime local_time(int year, int month, int day, int hour, int minute, int second, long offset) {
  LocalTime local{};
  local.time.tm_year = year - 1900;
  local.time.tm_mon = month - 1;
  local.time.tm_mday = day;
  local.time.tm_hour = hour;
  local.time.tm_min = minute;
  local.time.tm_sec = second;
  local.utc_offset = offset;
  return local;
}

TEST(JournalTime, WritesTheLocalDateTimeAndOffsetInIso8601) {
  struct Case {
    LocalTime local;
    const char* text;
  };
  const Case cases[] = {
      {local_time(2026, 12, 15, 9, 12, 3, 3 * 3600), "2026-12-15T09:12:03+03:00"},
      {local_time(2026, 1, 1, 0, 0, 0, 0), "2026-01-01T00:00:00+00:00"},
      {local_time(2025, 12, 31, 23, 59, 59, -5 * 3600), "2025-12-31T23:59:59-05:00"},
      {local_time(2026, 3, 8, 1, 2, 3, -(3 * 3600 + 30 * 60)), "2026-03-08T01:02:03-03:30"},
      {local_time(2026, 7, 4, 12, 0, 7, 5 * 3600 + 45 * 60), "2026-07-04T12:00:07+05:45"},
      {local_time(2026, 7, 4, 12, 0, 7, 14 * 3600), "2026-07-04T12:00:07+14:00"},
      {local_time(2026, 7, 4, 12, 0, 7, -12 * 3600), "2026-07-04T12:00:07-12:00"},
      {local_time(2016, 12, 31, 23, 59, 60, 0), "2016-12-31T23:59:60+00:00"},  // a leap second
      {local_time(999, 2, 3, 4, 5, 6, 60), "0999-02-03T04:05:06+00:01"},
      // The seconds of an offset are dropped, and a zero left is "+00:00".
      {local_time(1937, 6, 30, 12, 0, 0, 19 * 60 + 32), "1937-06-30T12:00:00+00:19"},
      {local_time(1937, 6, 30, 12, 0, 0, -(19 * 60 + 32)), "1937-06-30T12:00:00-00:19"},
      {local_time(1900, 6, 30, 12, 0, 0, -59), "1900-06-30T12:00:00+00:00"},
      // Offsets of a day or more, which a TZ such as "ABC-24" asks for; beyond 99:59, 99:59.
      {local_time(2026, 7, 4, 12, 0, 7, 24 * 3600), "2026-07-04T12:00:07+24:00"},
      {local_time(2026, 7, 4, 12, 0, 7, -(99 * 3600 + 59 * 60)), "2026-07-04T12:00:07-99:59"},
      {local_time(2026, 7, 4, 12, 0, 7, 250 * 3600), "2026-07-04T12:00:07+99:59"},
      {local_time(2026, 7, 4, 12, 0, 7, -250 * 3600), "2026-07-04T12:00:07-99:59"},
  };
  for (const Case& c : cases) {
    const std::string text = time_text(journal_time(c.local));
    EXPECT_EQ(text, c.text);
    // Every time written reads again as itself.
    EXPECT_EQ(time_text(time_of(text)), text);
  }
}

// Entries of every category and of the extremes of their numbers, with their lines.
struct LineCase {
  const char* time;
  JudgedAnswer answer;
  const char* line;
};
const LineCase LINE_CASES[] = {
    {"2026-12-15T09:12:03+03:00",
     {{MULTIPLY, 7, 8, 56}, 56, true, 2, 2417},
     "2026-12-15T09:12:03+03:00\t16\t7 * 8\t56\t56\t1\t2.417\n"},
    {"2026-12-15T09:12:09+03:00",
     {{DIVIDE, 18, 9, 2}, 3, false, 0, 50},
     "2026-12-15T09:12:09+03:00\t32\t18 / 9\t2\t3\t0\t0.050\n"},
    {"2026-01-02T23:00:00-05:00",
     {{SUB_1_10, 12, 5, 7}, -7, false, 12, 12000},
     "2026-01-02T23:00:00-05:00\t2\t12 - 5\t7\t-7\t0\t12.000\n"},
    {"2026-01-02T23:00:00+05:45",
     {{ADD_1_10, 3, 4, 7}, 2147483647, false, 2147483647, 2147483647999},
     "2026-01-02T23:00:00+05:45\t1\t3 + 4\t7\t2147483647\t0\t2147483647.999\n"},
    {"2024-02-29T00:00:00+00:00",
     {{ADD_10_100, 98, 10, 108}, -2147483647 - 1, false, 0, 1},
     "2024-02-29T00:00:00+00:00\t4\t98 + 10\t108\t-2147483648\t0\t0.001\n"},
    {"2024-02-29T00:00:00+99:59",
     {{SUB_10_100, 100, 1, 99}, 99, true, 1, 1000},
     "2024-02-29T00:00:00+99:59\t8\t100 - 1\t99\t99\t1\t1.000\n"},
};

// Returns the entry of `c`.
JournalEntry entry_of(const LineCase& c) { return {time_of(c.time), c.answer}; }

TEST(JournalLine, WritesTheSevenFieldsSeparatedByTabsAndALineFeed) {
  for (const LineCase& c : LINE_CASES) {
    EXPECT_EQ(journal_line(entry_of(c)), c.line);
  }
  // The header names as many fields as a line holds.
  const std::string line = journal_line(entry_of(LINE_CASES[0]));
  EXPECT_EQ(std::count(JOURNAL_HEADER.begin(), JOURNAL_HEADER.end(), '\t'),
            std::count(line.begin(), line.end(), '\t'));
  EXPECT_EQ(JOURNAL_HEADER.substr(0, 5), "time\t");
  EXPECT_TRUE(JOURNAL_HEADER.ends_with("\tseconds\n"));
}

TEST(JournalParseLine, ReadsWhatJournalLineWrites) {
  for (const LineCase& c : LINE_CASES) {
    std::string line = c.line;
    line.pop_back();
    EXPECT_EQ(parsed(line), fields_of(entry_of(c))) << line;
  }
}

TEST(JournalParseLine, AcceptsEachFieldUpToItsLimits) {
  struct Case {
    std::size_t field;
    const char* text;
    const char* fields;  // of the entry read
  };
  const Case cases[] = {
      {0, "2024-02-29T23:59:59+00:00", "2024-02-29T23:59:59+00:00|16|7|8|56|54|wrong|5250|5"},
      {0, "2000-02-29T00:00:00+00:00", "2000-02-29T00:00:00+00:00|16|7|8|56|54|wrong|5250|5"},
      {0, "2026-04-30T12:00:00-12:00", "2026-04-30T12:00:00-12:00|16|7|8|56|54|wrong|5250|5"},
      {0, "0000-01-31T00:00:00+23:59", "0000-01-31T00:00:00+23:59|16|7|8|56|54|wrong|5250|5"},
      {0, "9999-12-31T23:59:60-23:59", "9999-12-31T23:59:60-23:59|16|7|8|56|54|wrong|5250|5"},
      {0, "2026-12-15T09:12:03-00:01", "2026-12-15T09:12:03-00:01|16|7|8|56|54|wrong|5250|5"},
      // Every offset that a journal's time may hold.
      {0, "2026-12-15T09:12:03+24:00", "2026-12-15T09:12:03+24:00|16|7|8|56|54|wrong|5250|5"},
      {0, "2026-12-15T09:12:03-99:59", "2026-12-15T09:12:03-99:59|16|7|8|56|54|wrong|5250|5"},
      {1, "0016", "2026-12-15T09:12:03+03:00|16|7|8|56|54|wrong|5250|5"},
      {2, "007 * 08", "2026-12-15T09:12:03+03:00|16|7|8|56|54|wrong|5250|5"},
      {3, "056", "2026-12-15T09:12:03+03:00|16|7|8|56|54|wrong|5250|5"},
      {4, "-2147483648", "2026-12-15T09:12:03+03:00|16|7|8|56|-2147483648|wrong|5250|5"},
      {4, "2147483647", "2026-12-15T09:12:03+03:00|16|7|8|56|2147483647|wrong|5250|5"},
      {4, "-0", "2026-12-15T09:12:03+03:00|16|7|8|56|0|wrong|5250|5"},
      {4, "-000000000000002147483648",
       "2026-12-15T09:12:03+03:00|16|7|8|56|-2147483648|wrong|5250|5"},
      // Seconds to the millisecond, or whole as journals were first written.
      {6, "0", "2026-12-15T09:12:03+03:00|16|7|8|56|54|wrong|0|0"},
      {6, "5", "2026-12-15T09:12:03+03:00|16|7|8|56|54|wrong|5000|5"},
      {6, "2.999", "2026-12-15T09:12:03+03:00|16|7|8|56|54|wrong|2999|2"},
      {6, "0.001", "2026-12-15T09:12:03+03:00|16|7|8|56|54|wrong|1|0"},
      {6, "-0.000", "2026-12-15T09:12:03+03:00|16|7|8|56|54|wrong|0|0"},
      {6, "2147483647", "2026-12-15T09:12:03+03:00|16|7|8|56|54|wrong|2147483647000|2147483647"},
  };
  EXPECT_EQ(parsed(GOOD_LINE), GOOD_FIELDS) << "the good line itself";
  for (const Case& c : cases) {
    const std::string line = with_field(c.field, c.text);
    EXPECT_EQ(parsed(line), c.fields) << line;
  }
}

TEST(JournalParseLine, RejectsAFieldOutOfItsForm) {
  struct Case {
    std::size_t field;
    std::string text;
  };
  const Case cases[] = {
      // Times out of the exact form.
      {0, ""},
      {0, "2026-12-15 09:12:03+03:00"},
      {0, "2026-12-15t09:12:03+03:00"},
      {0, "2026-12-15T09:12:03Z"},
      {0, "2026-12-15T09:12:03"},
      {0, "2026-12-15T09:12:03+0300"},
      {0, "2026-12-15T09:12:03+03"},
      {0, "2026-12-15T09:12:03.5+03:00"},
      {0, "2026-12-15T9:12:03+03:00"},
      {0, "26-12-15T09:12:03+03:00"},
      {0, "+2026-12-15T09:12:03+03:00"},
      {0, "2026-12-15T09:12:03+03:00 "},
      {0, " 2026-12-15T09:12:03+03:00"},
      {0,
       "2026-12-15T09:12:03\xC2\xB1"
       "03:00"},
      {0, "2026-12-1\xD9\xA5T09:12:03+03:00"},  // an Arabic-Indic five
      // Dates and times that do not exist.
      {0, "2026-00-15T09:12:03+03:00"},
      {0, "2026-13-15T09:12:03+03:00"},
      {0, "2026-12-00T09:12:03+03:00"},
      {0, "2026-12-32T09:12:03+03:00"},
      {0, "2026-02-30T09:12:03+03:00"},
      {0, "2026-02-29T09:12:03+03:00"},
      {0, "1900-02-29T09:12:03+03:00"},
      {0, "2026-04-31T09:12:03+03:00"},
      {0, "2026-11-31T09:12:03+03:00"},
      {0, "2026-12-15T24:00:00+03:00"},
      {0, "2026-12-15T23:60:00+03:00"},
      {0, "2026-12-15T23:59:61+03:00"},
      {0, "2026-12-15T09:12:03+100:00"},
      {0, "2026-12-15T09:12:03+03:60"},
      {0, "2026-12-15T09:12:03-00:00"},
      // Categories other than the six codes.
      {1, ""},
      {1, "0"},
      {1, "3"},
      {1, "63"},
      {1, "64"},
      {1, "-16"},
      {1, "+16"},
      {1, "16 "},
      {1, "4294967312"},  // 2^32 + 16
      // Questions out of the form "a sign b", or with another category's sign.
      {2, ""},
      {2, "7*8"},
      {2, "7  * 8"},
      {2, "7 *  8"},
      {2, " 7 * 8"},
      {2, "7 * 8 "},
      {2, "7 x 8"},
      {2, "7 + 8"},
      {2, "7 / 8"},
      {2, "-7 * 8"},
      {2, "7 * -8"},
      {2, "+7 * 8"},
      {2, "7 *"},
      {2, "7 * "},
      {2, " * 8"},
      {2, "*"},
      {2, " "},
      // Two bytes, the field's end right after the blank.
      {2, "7 "},
      {2, " *"},
      {2, "7 * 8 * 9"},
      {2, "7 * 8 = "},
      {2, "2147483648 * 8"},
      {2, "7 * 99999999999999999999"},
      // Questions that the drill does not ask: numbers out of the category's range.
      {2, "0 * 8"},
      {2, "10 * 8"},
      {2, "7 * 0"},
      {2, "0 * 2147483647"},
      // Numbers out of the decimal 32-bit form, in each of the three number fields.
      {3, ""},
      {3, "-"},
      {3, "--5"},
      {3, "+5"},
      {3, " 5"},
      {3, "5 "},
      {3, "5x"},
      {3, "0x10"},
      {3, "1e3"},
      {3, "5.0"},
      {3, "2147483648"},
      {3, "-2147483649"},
      // Answers that are not the question's own.
      {3, "55"},
      {3, "-56"},
      {3, "2147483647"},
      {4, "99999999999999999999"},
      {4, "-99999999999999999999"},
      {4, "18446744073709551616"},
      {4, "4294967296"},
      {4, "2147483648"},
      {4, "-2147483649"},
      {4, "fifty"},
      {6, ""},
      {6, "2147483648"},
      {6, "-2147483649"},
      {6, "5s"},
      // Seconds with three decimals or none.
      {6, "2.4"},
      {6, "2.41"},
      {6, "2.4170"},
      {6, "2."},
      {6, ".500"},
      {6, "-.500"},
      {6, "2,417"},
      {6, "+2.417"},
      {6, "2.-17"},
      {6, "2.+17"},
      {6, "2.41x"},
      {6, "2.417.0"},
      {6, "1e3"},
      {6, "2147483648.000"},
      // The right answer, marked wrong; a time below nothing, which the drill's clock never gives.
      {4, "56"},
      {4, "0056"},
      {6, "-5"},
      {6, "-0.500"},
      {6, "-0.001"},
      // Right is "1" or "0" alone, and says whether the number given is the right answer.
      {5, "1"},
      {5, ""},
      {5, "2"},
      {5, "-1"},
      {5, "01"},
      {5, "1 "},
      {5, "true"},
      {5, std::string("1\0", 2)},
  };
  for (const Case& c : cases) {
    const std::string line = with_field(c.field, c.text);
    EXPECT_EQ(parsed(line), "none") << "field " << c.field << ": " << line;
  }
}

TEST(JournalParseLine, RejectsLinesOfOtherThanSevenFields) {
  const std::string& good = GOOD_LINE;
  const std::string cases[] = {
      "",
      "\t",
      "\t\t\t\t\t\t",
      std::string(JOURNAL_HEADER.substr(0, JOURNAL_HEADER.size() - 1)),
      good + "\t",
      good + "\t5",
      "\t" + good,
      good.substr(0, good.rfind('\t')),
      good + "\r",
      good + "\n",
      with_field(2, "7\t*\t8"),
      with_field(0, "2026-12-15T09:12:03+03:00\t"),
      // Blanks where tabs belong.
      "2026-12-15T09:12:03+03:00 16 7 * 8 56 54 0 5",
      // The good line with its tabs doubled.
      "2026-12-15T09:12:03+03:00\t\t16\t\t7 * 8\t\t56\t\t54\t\t0\t\t5",
  };
  for (const std::string& line : cases) {
    EXPECT_EQ(parsed(line), "none") << line;
  }
}

TEST(JournalParseLine, ReadsAnyBytesSafelyAndOnlyEntriesThatWriteBackAlike) {
  // Every proper prefix of a good line lacks a field or part of one, but for the one that ends
  // with the whole seconds, which journals once wrote.
  const std::string& good = GOOD_LINE;
  for (std::size_t length = 0; length < good.size(); ++length) {
    const std::string prefix = good.substr(0, length);
    EXPECT_EQ(parsed(prefix),
              prefix == with_field(6, "5") ? GOOD_FIELDS.substr(0, 45) + "5000|5" : "none")
        << prefix;
  }
  // Each byte of the line replaced in turn by bytes that a journal may come to hold: a changed
  // line that parses gives another entry, which writes back as a line that parses to it. Run
  // under the sanitizers, this also shows that no byte is read out of bounds.
  const char replacements[] = {'\0', '\t', '\r', '\n', ' ',    '-',    '+',
                               '0',  '9',  ':',  'T',  '\x7F', '\x80', '\xFF'};
  int accepted = 0;
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (const char replacement : replacements) {
      std::string line = good;
      line[at] = replacement;
      const std::optional<JournalEntry> entry = parse_journal_line(line);
      if (!entry || line == good) continue;
      ++accepted;
      EXPECT_NE(fields_of(*entry), GOOD_FIELDS) << "a changed byte ignored: " << line;
      std::string written = journal_line(*entry);
      written.pop_back();
      EXPECT_EQ(parsed(written), fields_of(*entry)) << line;
    }
  }
  EXPECT_GT(accepted, 0) << "digits changed for digits, and the offset's sign, keep a line good";
}

TEST(JournalRead, ReadsEveryWholeLineAndCountsTheOnesSkipped) {
  const std::string header(JOURNAL_HEADER);
  // Lines told apart by the number given.
  auto line = [](int given) {
    return "2026-12-15T09:12:03+03:00\t1\t3 + 4\t7\t" + std::to_string(given) + "\t0\t2\n";
  };
  struct Case {
    std::string text;
    std::vector<std::int32_t> given;
    std::size_t skipped;
  };
  const Case cases[] = {
      {"", {}, 0},
      {header, {}, 0},
      {header + line(1) + line(2) + line(3), {1, 2, 3}, 0},
      // A journal need not begin with its header.
      {line(1) + line(2), {1, 2}, 0},
      // Torn by a power cut in the middle of the last line, or just before its line feed.
      {header + line(1) + line(2).substr(0, 20), {1}, 1},
      {header + line(1) + line(2).substr(0, line(2).size() - 1), {1}, 1},
      {header + line(1) + line(2).substr(0, 1), {1}, 1},
      // A torn header: nothing else was written.
      {header.substr(0, header.size() - 1), {}, 1},
      {header.substr(0, 4), {}, 1},
      // Junk between good lines, and a line of a blank; empty lines are passed over, as two
      // drills that each end a torn line leave one.
      {header + line(1) + "junk\n" + line(2) + "\n\n" + line(3) + " \n", {1, 2, 3}, 2},
      {"\n", {}, 0},
      {"\n\n\n", {}, 0},
      {"\r\n\r\n", {}, 0},
      {"\t\t\t\t\t\t\n", {}, 1},
      // Two journals joined: the second header is passed over too.
      {header + line(1) + header + line(2), {1, 2}, 0},
      // CR LF line ends, as a Windows editor saves them.
      {"time\tcategory\tquestion\tanswer\tgiven\tright\tseconds\r\n" +
           line(1).replace(line(1).size() - 1, 1, "\r\n") + line(2),
       {1, 2},
       0},
      {"\r\n", {}, 0},
      // A CR alone is no line end: the line holds it and is junk, or is torn when last.
      {line(1).replace(line(1).size() - 1, 1, "\r") + line(2), {}, 1},
      {header + line(1) + line(2).replace(line(2).size() - 1, 1, "\r"), {1}, 1},
      {header + line(1).replace(line(1).size() - 1, 1, "\r\r\n"), {}, 1},
      // A byte order mark before the first line, and only there.
      {"\xEF\xBB\xBF" + header + line(1), {1}, 0},
      {"\xEF\xBB\xBF" + line(1), {1}, 0},
      {header + "\xEF\xBB\xBF" + line(1), {}, 1},
      // A NUL byte does not end a line.
      {header + std::string("\0", 1) + line(1) + line(2), {2}, 1},
      // A line longer than any entry is one line skipped, however long, and kept nowhere.
      {line(1) + std::string(100000, '5') + "\n" + line(2), {1, 2}, 1},
      {line(1) + std::string(LONGEST_LINE + 1, '5') + "\n" + line(2), {1, 2}, 1},
      {line(1) + std::string(100000, '5'), {1}, 1},
      {line(1) + line(2).substr(0, 20) + std::string(LONGEST_LINE, '5') + "\n", {1}, 1},
  };
  for (const Case& c : cases) {
    // Whatever blocks the journal comes in.
    for (const std::size_t block : {0, 1, 2, 3, 7, 64, 4096}) {
      const JournalContents contents = read_journal_text(c.text, block);
      std::vector<std::int32_t> given;
      for (const JournalEntry& entry : contents.entries) given.push_back(entry.answer.given);
      EXPECT_EQ(given, c.given) << c.text.substr(0, 200) << " in blocks of " << block;
      EXPECT_EQ(contents.skipped, c.skipped) << c.text.substr(0, 200) << " in blocks of " << block;
    }
  }
}

TEST(JournalRead, GivesWholeEntriesInTheJournalsOrder) {
  std::string text(JOURNAL_HEADER);
  for (const LineCase& c : LINE_CASES) text += c.line;
  const JournalContents contents = read_journal_text(text);
  ASSERT_EQ(contents.entries.size(), std::size(LINE_CASES));
  for (std::size_t i = 0; i < contents.entries.size(); ++i) {
    EXPECT_EQ(fields_of(contents.entries[i]), fields_of(entry_of(LINE_CASES[i]))) << i;
  }
  EXPECT_EQ(contents.skipped, 0u);
}

// Returns what the file at `path` holds.
std::string contents_of(const std::string& path) {
  File file(path, Access::READ);
  EXPECT_FALSE(file.error()) << path;
  std::string text;
  char block[4096];
  while (const std::size_t count = file.read(block)) text.append(block, count);
  return text;
}

// Adds `bytes` to the file at `path`, making it when it is missing.
void add_to(const std::string& path, std::string_view bytes) {
  File file(path, Access::READ_AND_ADD);
  ASSERT_FALSE(file.error()) << path;
  ASSERT_EQ(file.add(bytes), bytes.size()) << path;
}

TEST(JournalPlace, IsTheNamedFileOrSchetJournalInTheStateFolder) {
  const StateFolder state{"/home/anna/.local/state", "/home/anna"};
  const std::string separator(1, SEPARATOR);
  struct Case {
    std::string named;
    StateFolder state;
    std::string path, base;
  };
  const Case cases[] = {
      {"", state, "/home/anna/.local/state" + separator + "schet" + separator + "journal.tsv",
       "/home/anna"},
      {"days.tsv", state, "days.tsv", ""},
      {"/srv/Маша.tsv", {}, "/srv/Маша.tsv", ""},
      // No state folder: no place, unless a file is named.
      {"", {}, "", ""},
  };
  for (const Case& c : cases) {
    const JournalPlace place = journal_place(c.named, c.state);
    EXPECT_EQ(place.path, c.path) << c.named;
    EXPECT_EQ(place.base, c.base) << c.named;
  }
}

TEST(LearnerName, TakesLettersDigitsSpacesHyphensAndUnderscoresAndNothingThatLeavesItsFolder) {
  struct Case {
    std::string name;
    bool taken;
  };
  const Case cases[] = {
      {"Маша", true},
      {"Anna", true},
      {"Анна-Мария Петрова_2", true},
      {"Ёжик", true},
      {"Zoë", true},
      {"Αλέξης", true},
      {"a", true},
      {std::string(64, 'a'), true},
      {"Я" + std::string(63, 'a'), true},  // 64 characters, 65 bytes
      {"com10", true},
      {"CONSOLE", true},
      // No name, too long, spaces at an end.
      {"", false},
      {std::string(65, 'a'), false},
      {" Маша", false},
      {"Маша ", false},
      // What could leave the folder or is no file's name.
      {"..", false},
      {".", false},
      {"a/b", false},
      {"a\\b", false},
      {"../Маша", false},
      {"Маша.tsv", false},
      {"a:b", false},
      {"a*b", false},
      {"a?b", false},
      {"a\"b", false},
      {"a<b", false},
      {"a|b", false},
      {"a\tb", false},
      {"a\nb", false},
      {std::string("a\0b", 3), false},
      {"a\x7f", false},
      // Names of devices, in any case.
      {"CON", false},
      {"con", false},
      {"Nul", false},
      {"aux", false},
      {"PRN", false},
      {"COM1", false},
      {"lpt9", false},
      // Bytes that are no UTF-8, a form too long, a surrogate, and marks that are no letters.
      {"\xff", false},
      {"\xd0", false},
      {"\xc0\xaf", false},
      {"\xed\xa0\x80", false},
      {"\xe2\x80\xae", false},  // U+202E, which turns the text around
      {"\xd2\x83", false},      // U+0483, a combining mark
      {"a\xc2\xa0"
       "b",
       false},  // a no-break space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_learner_name(c.name), c.taken) << c.name;
  }
}

TEST(LearnerJournalPlace, IsTheNameWithTsvInTheLearnersFolder) {
  const StateFolder state{"/home/anna/.local/state", "/home/anna"};
  const std::string separator(1, SEPARATOR);
  const JournalPlace place = learner_journal_place("Маша", state);
  EXPECT_EQ(place.path, "/home/anna/.local/state" + separator + "schet" + separator + "learners" +
                            separator + "Маша.tsv");
  EXPECT_EQ(place.base, "/home/anna");
  EXPECT_EQ(learner_journal_place("Маша", {}).path, "");
}

TEST(ReadJournal, CountsEveryEntryOfAFileInEachCountAndTellsTheLinesSkipped) {
  // More lines than one block holds, one of them no entry, and a torn last line.
  Folder folder;
  const std::string path = folder.file("journal.tsv");
  std::string text(JOURNAL_HEADER);
  for (int i = 0; i < 3000; ++i) text += journal_line(entry_of(LINE_CASES[i % 6]));
  text += "no entry\n" + journal_line(entry_of(LINE_CASES[0])).substr(0, 30);
  add_to(path, text);
  // Two counts, each of which hears every entry in the journal's order.
  struct Count {
    std::vector<std::int32_t> given;
    void add(const JournalEntry& entry) { given.push_back(entry.answer.given); }
  };
  Count one;
  Count other;
  File file(path, Access::READ);
  const JournalReading reading = read_journal(file, one, other);
  EXPECT_FALSE(reading.error);
  EXPECT_EQ(reading.skipped, 2u);
  ASSERT_EQ(one.given.size(), 3000u);
  EXPECT_EQ(one.given, other.given);
  for (std::size_t i = 0; i < one.given.size(); ++i) {
    ASSERT_EQ(one.given[i], LINE_CASES[i % 6].answer.given) << i;
  }
  // A file that cannot be read tells why.
  File folder_file(folder.file(""), Access::READ);
  EXPECT_TRUE(read_journal(folder_file, one).error);
}

// An entry to keep: 7 * 8 answered as `given`.
JournalEntry seven_times_eight(std::int32_t given) {
  return {time_of("2026-12-15T09:12:03+03:00"),
          {{MULTIPLY, 7, 8, 56}, given, given == 56, 2, 2417}};
}

TEST(KeptJournal, StartsANewOrEmptyJournalWithItsHeaderAndAddsWholeLines) {
  // What the journal holds before, and what it holds after two answers are kept.
  const std::string first = journal_line(seven_times_eight(54));
  const std::string second = journal_line(seven_times_eight(56));
  const std::string header(JOURNAL_HEADER);
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nothing: no such file yet
    std::string after;
    std::size_t entries, skipped;
  };
  const Case cases[] = {
      {"new", std::nullopt, header + first + second, 2, 0},
      {"empty", "", header + first + second, 2, 0},
      {"kept before", header + first, header + first + first + second, 3, 0},
      // A line that a power cut tore stays alone, to be skipped on reading.
      {"torn", header + first.substr(0, 20), header + first.substr(0, 20) + "\n" + first + second,
       2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    const std::string path = folder.file("journal.tsv");
    if (c.before) add_to(path, *c.before);
    File file(path, Access::READ_AND_ADD);
    ASSERT_FALSE(file.error());
    KeptJournal journal(file, path);
    EXPECT_TRUE(journal.keep(seven_times_eight(54)));
    EXPECT_TRUE(journal.keep(seven_times_eight(56)));
    EXPECT_FALSE(journal.failed());
    EXPECT_EQ(contents_of(path), c.after);
    const JournalContents read = read_journal_text(contents_of(path));
    EXPECT_EQ(read.entries.size(), c.entries);
    EXPECT_EQ(read.skipped, c.skipped);
  }
}

TEST(KeptJournal, TwoDrillsThatEachEndATornLineLoseNothing) {
  Folder folder;
  const std::string path = folder.file("journal.tsv");
  const std::string torn =
      std::string(JOURNAL_HEADER) + journal_line(seven_times_eight(1)).substr(0, 20);
  add_to(path, torn);
  // Both open the journal before either adds to it: each starts its line on a line of its own.
  File one_file(path, Access::READ_AND_ADD);
  File other_file(path, Access::READ_AND_ADD);
  KeptJournal one(one_file, path);
  KeptJournal other(other_file, path);
  EXPECT_TRUE(one.keep(seven_times_eight(2)));
  EXPECT_TRUE(other.keep(seven_times_eight(3)));
  const JournalContents read = read_journal_text(contents_of(path));
  ASSERT_EQ(read.entries.size(), 2u);
  EXPECT_EQ(read.entries[0].answer.given, 2);
  EXPECT_EQ(read.entries[1].answer.given, 3);
  EXPECT_EQ(read.skipped, 1u) << "the torn line alone is unreadable, not the empty one";
}

TEST(KeptJournal, SaysOnceThatAnAnswerCouldNotBeKeptAndGoesOn) {
  // The null device takes every line; a file that could not be opened, none, and that is said
  // once, naming the journal, however many answers are judged.
  Folder folder;
#ifdef _WIN32
  const std::string null_device = "NUL";
#else
  const std::string null_device = "/dev/null";
#endif
  for (const std::string& path : {null_device, folder.file("missing/journal.tsv")}) {
    File file(path, Access::READ_AND_ADD);
    const bool opened = !file.error();
    std::FILE* errors = std::tmpfile();
    KeptJournal journal(file, path, errors);
    const JudgedAnswer answer = seven_times_eight(56).answer;
    journal.judged(answer);
    journal.judged(answer);
    EXPECT_EQ(journal.failed(), !opened) << path;
    EXPECT_EQ(stream_contents(errors),
              opened ? "" : said({Trouble::JOURNAL_FAILED, path, file.error()}))
        << path;
    std::fclose(errors);
  }
}

#ifndef _WIN32
TEST(KeptJournal, StartsTheLineAfterAShortWriteOnALineOfItsOwn) {
  // A limit on the file's size cuts the second line short; once the limit is lifted, as when a
  // full disk has room again, the third line starts on a line of its own.
  Folder folder;
  const std::string path = folder.file("journal.tsv");
  const std::size_t line = journal_line(seven_times_eight(1)).size();
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    File file(path, Access::READ_AND_ADD);
    KeptJournal journal(file, path);
    rlimit limit{JOURNAL_HEADER.size() + line + line / 2, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool first = journal.keep(seven_times_eight(1));
    const bool second = journal.keep(seven_times_eight(2));
    const Error error = file.error();
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool third = journal.keep(seven_times_eight(3));
    _exit(first && !second && third && error.kind == ErrorKind::SYSTEM && error.code == EFBIG ? 0
                                                                                              : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const JournalContents read = read_journal_text(contents_of(path));
  std::vector<std::int32_t> given;
  for (const JournalEntry& entry : read.entries) given.push_back(entry.answer.given);
  EXPECT_EQ(given, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(read.skipped, 1u);
}
#endif

}  // namespace
