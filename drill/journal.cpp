#include "drill/journal.h"

#include <array>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

// The number of fields of a journal line.
constexpr std::size_t FIELDS = 7;

// The shape of a journal's time: 'd' a decimal digit, 's' the offset's sign, the rest as is.
constexpr std::string_view TIME_SHAPE = "dddd-dd-ddTdd:dd:ddsdd:dd";

// A UTF-8 byte order mark, which some editors put before the first line.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns the number that the decimal digits of `text` make, at most `limit`; nothing when the
// text is empty, holds anything but digits, or makes a larger number.
std::optional<std::int64_t> parse_digits(std::string_view text, std::int64_t limit) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  return value;
}

// Returns the decimal number of `text`, with an optional "-", if it is a 32-bit number.
std::optional<std::int32_t> parse_int32(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  constexpr std::int64_t MAX = std::numeric_limits<std::int32_t>::max();
  const std::optional<std::int64_t> magnitude = parse_digits(text, negative ? MAX + 1 : MAX);
  if (!magnitude) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -*magnitude : *magnitude);
}

// Returns the decimal number of `text`, without a sign, if it is a 32-bit number.
std::optional<std::int32_t> parse_natural(std::string_view text) {
  const std::optional<std::int64_t> value =
      parse_digits(text, std::numeric_limits<std::int32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

// Returns the number of days in `month` (1..12) of `year`, in the Gregorian calendar.
int days_in_month(int year, int month) {
  constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : DAYS[month - 1];
}

// Returns whether `text` is a time as local_time_text writes it: a real date, a time of day up
// to 23:59:60 (a leap second, as struct tm allows), and an offset up to 23:59 either way. A zero
// offset is "+00:00": "-00:00" says the offset is unknown, and a journal never writes it.
bool is_journal_time(std::string_view text) {
  if (text.size() != TIME_SHAPE.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char shape = TIME_SHAPE[i];
    const bool fits = shape == 'd'   ? is_digit(text[i])
                      : shape == 's' ? text[i] == '+' || text[i] == '-'
                                     : text[i] == shape;
    if (!fits) return false;
  }
  // Every digit is in place: the number of two or four of them at `at`.
  auto number = [text](std::size_t at, std::size_t digits) {
    return static_cast<int>(*parse_digits(text.substr(at, digits), 9999));
  };
  const int year = number(0, 4);
  const int month = number(5, 2);
  const int day = number(8, 2);
  const int offset_hours = number(20, 2);
  const int offset_minutes = number(23, 2);
  return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month) &&
         number(11, 2) <= 23 && number(14, 2) <= 59 && number(17, 2) <= 60 && offset_hours <= 23 &&
         offset_minutes <= 59 && !(text[19] == '-' && offset_hours == 0 && offset_minutes == 0);
}

// Returns the category of the code `text`, if it is one of them.
std::optional<Category> parse_category(std::string_view text) {
  const std::optional<std::int32_t> code = parse_natural(text);
  if (!code) return std::nullopt;
  for (const CategoryFacts& category : CATEGORIES) {
    if (category.code == *code) return category.code;
  }
  return std::nullopt;
}

// Returns the question of `category` that `text` shows, "a sign b", with the category's sign.
std::optional<Question> parse_question(Category category, std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos || text.size() < blank + 3) return std::nullopt;
  if (text[blank + 1] != sign_of(facts_of(category).form) || text[blank + 2] != ' ')
    return std::nullopt;
  const std::optional<std::int32_t> first = parse_natural(text.substr(0, blank));
  const std::optional<std::int32_t> second = parse_natural(text.substr(blank + 3));
  if (!first || !second) return std::nullopt;
  return Question{category, *first, *second, 0};
}

}  // namespace

std::string question_text(const Question& question) {
  return std::to_string(question.first) + ' ' + sign_of(facts_of(question.category).form) + ' ' +
         std::to_string(question.second);
}

std::string local_time_text(const std::tm& local, long utc_offset_seconds) {
  // The offset's size without overflow, even for the most negative long.
  const unsigned long size = utc_offset_seconds < 0
                                 ? 0ul - static_cast<unsigned long>(utc_offset_seconds)
                                 : static_cast<unsigned long>(utc_offset_seconds);
  const unsigned long minutes = size / 60;
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02dT%02d:%02d:%02d%c%02lu:%02lu",
                static_cast<long long>(local.tm_year) + 1900,
                static_cast<long long>(local.tm_mon) + 1, local.tm_mday, local.tm_hour,
                local.tm_min, local.tm_sec, utc_offset_seconds < 0 && minutes > 0 ? '-' : '+',
                minutes / 60, minutes % 60);
  return text;
}

std::string journal_line(const JournalEntry& entry) {
  return entry.time + '\t' + std::to_string(static_cast<int>(entry.question.category)) + '\t' +
         question_text(entry.question) + '\t' + std::to_string(entry.question.answer) + '\t' +
         std::to_string(entry.given) + '\t' + (entry.right ? '1' : '0') + '\t' +
         std::to_string(entry.seconds) + '\n';
}

std::optional<JournalEntry> parse_journal_line(std::string_view line) {
  std::array<std::string_view, FIELDS> fields;
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= line.size(); ++at) {
    if (at < line.size() && line[at] != '\t') continue;
    if (count == FIELDS) return std::nullopt;
    fields[count++] = line.substr(start, at - start);
    start = at + 1;
  }
  if (count != FIELDS) return std::nullopt;

  const auto& [time, code, shown, answer, given, right, seconds] = fields;
  if (!is_journal_time(time)) return std::nullopt;
  const std::optional<Category> category = parse_category(code);
  if (!category) return std::nullopt;
  std::optional<Question> question = parse_question(*category, shown);
  const std::optional<std::int32_t> answer_value = parse_int32(answer);
  const std::optional<std::int32_t> given_value = parse_int32(given);
  const std::optional<std::int32_t> seconds_value = parse_int32(seconds);
  if (!question || !answer_value || !given_value || !seconds_value) return std::nullopt;
  if (right != "1" && right != "0") return std::nullopt;
  question->answer = *answer_value;
  return JournalEntry{std::string(time), *question, *given_value, right == "1", *seconds_value};
}

JournalContents read_journal(std::string_view text) {
  JournalContents contents;
  const std::string_view header = JOURNAL_HEADER.substr(0, JOURNAL_HEADER.size() - 1);
  if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      ++contents.skipped;  // torn
      break;
    }
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line == header) continue;
    std::optional<JournalEntry> entry = parse_journal_line(line);
    if (entry) {
      contents.entries.push_back(std::move(*entry));
    } else {
      ++contents.skipped;
    }
  }
  return contents;
}

JournalWriter::JournalWriter(const std::string& path)
    : file_(path), line_open_(!file_.ended_in_line_feed()) {
  if (file_.error() == 0 && file_.was_empty()) file_.add(JOURNAL_HEADER);
}

bool JournalWriter::keep(const JournalEntry& entry) {
  const std::string line = journal_line(entry);
  if (!line_open_) return file_.add(line);
  line_open_ = false;
  return file_.add("\n" + line);
}
