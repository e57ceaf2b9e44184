// What the tests of practice over days share: a journal read at once from its text, and entries
// made from their time's text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drill/testing.h"
#include "practice/journal.h"

// Everything read from a journal's text.
struct JournalContents {
  std::vector<JournalEntry> entries;  // in the journal's order
  std::size_t skipped = 0;
};

// Returns what a JournalReader reads from `text`, given to it in blocks of `block` bytes (all at
// once when 0).
inline JournalContents read_journal_text(std::string_view text, std::size_t block = 0) {
  JournalContents contents;
  JournalReader reader([&contents](const JournalEntry& entry) { contents.entries.push_back(entry); });
  if (block == 0) block = std::max<std::size_t>(text.size(), 1);
  for (std::size_t at = 0; at < text.size(); at += block) reader.read(text.substr(at, block));
  reader.finish();
  contents.skipped = reader.skipped();
  return contents;
}

// Returns the journal time that `text` writes, "2026-12-15T09:12:03+03:00", which must be one.
inline JournalTime time_of(const std::string& text) {
  const std::optional<JournalEntry> entry = parse_journal_line(text + "\t1\t1 + 1\t2\t2\t1\t0");
  EXPECT_TRUE(entry.has_value()) << text;
  return entry ? entry->time : JournalTime{};
}

// Returns the day of `date`, "2026-12-15".
inline std::chrono::sys_days day_of(const std::string& date) {
  return std::chrono::sys_days(time_of(date + "T09:00:00+03:00").date);
}

// Returns an entry of `question` answered at `time` ("2026-12-15T09:12:03+03:00"), rightly or
// not, in `milliseconds`.
inline JournalEntry entry_at(const std::string& time, const Question& question, bool right,
                             std::int64_t milliseconds) {
  return {time_of(time),
          {question, right ? question.answer : question.answer + 1, right,
           static_cast<std::int32_t>(milliseconds / 1000), milliseconds}};
}

// Returns an answer given on `date` at `clock` (local time and offset, "09:00:00+03:00"), rightly
// or not, in `seconds`.
inline JournalEntry answer_on(const std::string& date, Question question, bool right,
                              std::int32_t seconds, const std::string& clock = "09:00:00+03:00") {
  return entry_at(date + "T" + clock, question, right, std::int64_t{seconds} * 1000);
}

// Returns the counts of type `Counts` (a Progress, a FactBook, ...), made with `made`, of
// `entries`, counted in their order.
template <typename Counts, typename... Made>
Counts counted(const std::vector<JournalEntry>& entries, const Made&... made) {
  Counts counts(made...);
  for (const JournalEntry& entry : entries) counts.add(entry);
  return counts;
}

// A question of each category, to answer.
constexpr Question THREE_PLUS_FOUR = {ADD_1_10, 3, 4, 7};
constexpr Question TWELVE_MINUS_FIVE = {SUB_1_10, 12, 5, 7};
constexpr Question TWO_DIGIT_SUM = {ADD_10_100, 35, 47, 82};
constexpr Question TWO_DIGIT_DIFFERENCE = {SUB_10_100, 81, 27, 54};
constexpr Question SEVEN_TIMES_EIGHT = {MULTIPLY, 7, 8, 56};
constexpr Question EIGHTEEN_BY_NINE = {DIVIDE, 18, 9, 2};
