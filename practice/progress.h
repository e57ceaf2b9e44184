// The learner's progress over days, counted from the journal's entries as they are read.
//
// What is counted is bounded by the categories and the calendar, not by the journal's length:
// the answers of each category, of the latest dates, and of each question missed, which is one
// that the drill asks. A median of whole seconds is exact, from a count of the answers of each
// whole second; it is kept as a count of half seconds, as the middle of an even number of answers
// may fall half way between two whole seconds.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drill/question.h"
#include "drill/tally.h"
#include "practice/journal.h"
#include "practice/seconds_counts.h"

// How many of the latest dates with answers the progress shows.
constexpr std::size_t RECENT_DAYS = 14;
// How many questions missed most often the progress shows at most.
constexpr std::size_t MOST_MISSED = 10;
// The memory that the table by date and category may take in one pass over the journal.
constexpr std::size_t PROGRESS_TABLE_BYTES = std::size_t{16} << 20;

// The answers of one category.
struct CategoryProgress {
  Category category;
  Tally score;
  // The median of the seconds the answers took, in half seconds: 5 is 2.5 seconds.
  std::int64_t median_half_seconds;
};

// The answers of one date, local to where and when they were given.
struct DayProgress {
  std::chrono::year_month_day date;
  Tally score;
};

// The answers of a group, a category or a date and a category: their score and their seconds.
struct ScoredAnswers {
  Tally score;
  SecondsCounts seconds;

  // Counts `answer`.
  void add(const JudgedAnswer& answer);
};

// A question that was answered wrongly.
struct MissedQuestion {
  std::string question;  // as question_text shows it: "7 * 8"
  std::int32_t answer;   // its right answer
  std::int64_t misses;   // how many times it was answered wrongly
};

// The learner's progress, counted entry by entry.
class Progress {
 public:
  // Counts `entry`, the journal's next.
  void add(const JournalEntry& entry);

  // Returns the number of answers and of right ones.
  const Tally& total() const { return total_; }

  // Returns the answers of each category that has any, in the menu's order (codes 1, 2, 4, 8,
  // 16, 32).
  std::vector<CategoryProgress> by_category() const;

  // Returns the answers of each of the RECENT_DAYS latest dates that have any, oldest first. The
  // date is the one written in the entry's time: dates are ordered by the calendar, not by where
  // they stand in the journal, so a clock put back or a journey across time zones changes
  // nothing.
  std::vector<DayProgress> recent_days() const;

  // Returns up to MOST_MISSED questions answered wrongly, most misses first; of two missed as
  // often, the one whose latest miss stands later in the journal comes first. A question is its
  // text and its right answer: "12 - 5" asked as a small or as a two-digit subtraction is one.
  std::vector<MissedQuestion> most_missed() const;

 private:
  // Counts `answer` among the misses, when it is one.
  void count_miss(const JudgedAnswer& answer);

  // A missed question's misses, and the number of the entry of its latest miss.
  struct Misses {
    Question question;
    std::int64_t count = 0;
    std::int64_t latest = 0;
  };

  Tally total_;
  std::array<ScoredAnswers, CATEGORY_COUNT> categories_;  // by the category's place in the menu
  std::map<std::chrono::sys_days, Tally> days_;           // the latest RECENT_DAYS dates at most
  // By the sign between the numbers and the numbers, which settle the right answer, packed in
  // one key. A hash table: the same in a std::map, with a long journal's thousands of missed
  // questions, made --progress on 4.45 million answers take 0.67 s rather than 0.58 s
  // (bench/journal_bench.py).
  std::unordered_map<std::uint64_t, Misses> missed_;
  std::int64_t entries_ = 0;
};

// The answers of each date and category, counted entry by entry, for a spreadsheet.
//
// A journal may hold any number of dates, one line for each day of ten thousand years, so a table
// is counted in passes over the journal, each within PROGRESS_TABLE_BYTES. A pass counts the dates
// after those of the passes before it, from the earliest, as many as the memory holds, and leaves
// the later ones to the next pass; it also tells whether the journal's dates go in order, as a
// drill writes them. A journal in date order is then counted to its end in one more pass, which
// hands on each date's answers as soon as a later date begins. A journal of years of daily
// practice is counted in one pass; one of more dates than the memory holds in two when its dates
// go in order, and else in as many as it takes, which the calendar bounds.
class ProgressTable {
 public:
  // The answers of each date and category that has any: dates ascending, and categories by code.
  using Groups = std::map<std::pair<std::chrono::sys_days, Category>, ScoredAnswers>;
  // Takes the answers of dates that are complete, in a journal in date order.
  using Complete = std::function<void(const Groups& groups)>;

  // Counts the dates after `after`, or all of them, within `most_bytes` of memory.
  explicit ProgressTable(std::optional<std::chrono::sys_days> after = std::nullopt,
                         std::size_t most_bytes = PROGRESS_TABLE_BYTES)
      : after_(after), most_bytes_(most_bytes) {}

  // Counts the dates after `after` of a journal in date order, handing the answers of each to
  // `complete` as soon as a later date begins, and those of the last at finish().
  ProgressTable(std::optional<std::chrono::sys_days> after, Complete complete)
      : after_(after), most_bytes_(PROGRESS_TABLE_BYTES), complete_(std::move(complete)) {}

  // Counts `entry`, the journal's next, when its date is one this pass counts.
  void add(const JournalEntry& entry);

  // Hands on the answers of the last date, when they are handed on date by date.
  void finish();

  // Returns the answers of each date and category that has any, of this pass.
  const Groups& groups() const { return groups_; }

  // Returns the last date counted in this pass when later dates are left for a next pass, which
  // counts the dates after it; nothing when this pass counted them all.
  std::optional<std::chrono::sys_days> next_pass_after() const;

  // Returns true when every date of the journal so far came no earlier than the one before it.
  bool in_date_order() const { return in_date_order_; }

 private:
  // Returns the memory that the groups take, as near as it matters.
  std::size_t bytes() const;

  std::optional<std::chrono::sys_days> after_;
  std::size_t most_bytes_;
  Complete complete_;
  // The first date left for a next pass, when the memory was full.
  std::optional<std::chrono::sys_days> left_from_;
  Groups groups_;
  std::size_t different_times_ = 0;                    // of all the groups' medians
  std::optional<std::chrono::sys_days> previous_day_;  // the date of the journal's last entry
  bool in_date_order_ = true;
};
