// Fuzz target: reading a journal, and the learner's progress from what it holds.
//
// The input is a recipe for a journal: its first byte tells how many times its lines are written
// (1 to 241), each time with the dates of its entries moved by so many days, forward and back by
// turns, and their seconds changed, so that a short input makes a long journal of many dates and
// times in and out of order; the rest is a journal's text, any bytes, written once as it is. A
// JournalReader must read it without fault, and alike whether the text comes whole or in small
// blocks: the same entries, the same lines skipped, and so the same counts, screen and tables; the
// entries it gives and the lines it skips are no more than the text's lines; every entry must be a
// question that the drill asks, and write back, through journal_line, as a line that reads as the
// same entry again. Of the facts: each category's facts are in its four states, which add up to all
// of them; a fact is new when never tried, missed when its latest try was wrong, fluent only with a
// streak of two days or more, and its streak is never more than the days on which it was tried;
// every try of a fact is counted once, and the CSV of the facts has a record for each fact tried.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "practice/facts.h"
#include "practice/journal.h"
#include "practice/progress.h"
#include "screens/csv.h"
#include "screens/progress_screen.h"
#include "words/words.h"

namespace {

// A day on which the facts are judged due or not.
const std::chrono::sys_days TODAY{std::chrono::days(20000)};

// What a journal's text is read as, and everything counted from it.
struct Read {
  std::vector<std::string> lines;  // the line of each entry, as journal_line writes it again
  std::vector<JournalEntry> entries;
  std::size_t skipped = 0;
  Progress progress;
  ProgressTable table;
  FactBook facts{FLUENT_SECONDS * 1000};
  // The days with tries of each fact, by its category and numbers.
  std::map<std::tuple<Category, int, int>, std::set<std::chrono::sys_days>> fact_days;

  // Returns the progress screen, in UTF-8 without colours, and both tables.
  std::string shown() const {
    char* written = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&written, &size);
    require(stream != nullptr, "open_memstream failed");
    {
      Console console({stream, false, ColourMode::NONE, "UTF-8"}, WORDS);
      print_progress(console, progress, facts, skipped);
      console.flush();
    }
    std::fclose(stream);
    const std::string screen(written, size);
    std::free(written);
    return screen + days_csv_records(table.groups()) + facts_csv(facts, TODAY);
  }
};

// Returns the journal that `recipe` makes, as the top of this file says.
std::string journal_of(std::string_view recipe) {
  if (recipe.empty()) return "";
  const int times = static_cast<unsigned char>(recipe.front()) % 16 * 16 + 1;
  const std::string_view text = recipe.substr(1);
  std::string journal(text);
  const std::vector<std::string_view> lines = split_lines(text);
  for (int time = 1; time < times && journal.size() < 250'000; ++time) {
    const std::chrono::days moved((time % 2 == 0 ? time : -time) * 3);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::optional<JournalEntry> entry = parse_journal_line(lines[i]);
      if (!entry) {
        journal.append(lines[i]).push_back('\n');
        continue;
      }
      entry->time.date = std::chrono::sys_days(entry->time.date) + moved;
      if (!entry->time.date.ok() || entry->time.date.year() < std::chrono::year(0) ||
          entry->time.date.year() > std::chrono::year(9999)) {
        continue;
      }
      entry->answer.milliseconds = (time * 7919 + static_cast<int>(i) * 104729) % 2000000;
      entry->answer.seconds = static_cast<std::int32_t>(entry->answer.milliseconds / 1000);
      journal += journal_line(*entry);
    }
  }
  return journal;
}

// Returns the groups of a table by date and category of `entries`, counted in passes within
// `bytes` of memory, as "day category answers right total median".
std::vector<std::string> table_in_passes(const std::vector<JournalEntry>& entries,
                                         std::size_t bytes, bool date_by_date) {
  std::vector<std::string> groups;
  const auto take = [&groups](const ProgressTable::Groups& table) {
    for (const auto& [key, group] : table) {
      groups.push_back(std::to_string(key.first.time_since_epoch().count()) + " " +
                       std::to_string(key.second) + " " + std::to_string(group.score.answered()) +
                       " " + std::to_string(group.score.correct) + " " +
                       std::to_string(group.score.total_seconds) + " " +
                       std::to_string(group.seconds.median_half_seconds()));
    }
  };
  std::optional<std::chrono::sys_days> after;
  for (int passes = 0;; ++passes) {
    require(passes < 100000, "a table that never ends its passes");
    ProgressTable table(after, bytes);
    for (const JournalEntry& entry : entries) table.add(entry);
    take(table.groups());
    after = table.next_pass_after();
    if (!after) return groups;
    if (date_by_date && table.in_date_order()) {
      ProgressTable rest(after, take);
      for (const JournalEntry& entry : entries) rest.add(entry);
      rest.finish();
      return groups;
    }
  }
}

// Reads `text` in blocks of `block` bytes into `read`.
void read_in_blocks(std::string_view text, std::size_t block, Read& read) {
  JournalReader reader([&read](const JournalEntry& entry) {
    require(can_be_asked(entry.answer.question), "an entry of a question the drill never asks");
    read.lines.push_back(journal_line(entry));
    read.entries.push_back(entry);
    read.progress.add(entry);
    read.table.add(entry);
    read.facts.add(entry);
    if (const std::optional<Fact> fact = fact_of(entry.answer.question)) {
      read.fact_days[{fact->category, fact->a, fact->b}].insert(
          std::chrono::sys_days(entry.time.date));
    }
  });
  for (std::size_t at = 0; at < text.size(); at += block) reader.read(text.substr(at, block));
  reader.finish();
  read.skipped = reader.skipped();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string journal =
      journal_of(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view text(journal);
  Read whole;
  read_in_blocks(text, std::max<std::size_t>(text.size(), 1), whole);
  Read in_blocks;
  read_in_blocks(text, 3, in_blocks);
  require(in_blocks.lines == whole.lines && in_blocks.skipped == whole.skipped,
          "the journal reads otherwise in blocks");
  require(in_blocks.shown() == whole.shown(), "the journal counts otherwise in blocks");
  // The table by date alike in one pass, in passes of little memory, and date by date.
  const std::vector<std::string> one_pass =
      table_in_passes(whole.entries, PROGRESS_TABLE_BYTES, false);
  require(table_in_passes(whole.entries, 4096, false) == one_pass,
          "the table by date counts otherwise in passes");
  require(table_in_passes(whole.entries, 4096, true) == one_pass,
          "the table by date counts otherwise date by date");

  const auto line_feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  const std::size_t text_lines = line_feeds + (text.empty() || text.back() == '\n' ? 0 : 1);
  require(whole.lines.size() + whole.skipped <= text_lines, "more entries than lines");

  for (const std::string& line : whole.lines) {
    require(!line.empty() && line.back() == '\n', "a written line has no line feed");
    const std::optional<JournalEntry> again =
        parse_journal_line(std::string_view(line).substr(0, line.size() - 1));
    require(again.has_value(), "a written line does not read again");
    require(journal_line(*again) == line, "an entry does not write back alike");
  }

  std::int64_t tries = 0;
  std::size_t tried = 0;
  for (const Category category : TRACKED_BY_FACT) {
    const auto counts = whole.facts.state_counts(category);
    std::size_t in_states = 0;
    for (const std::size_t count : counts) in_states += count;
    require(in_states == FACTS_PER_CATEGORY, "a category's states do not add up to its facts");
    for (int a = 1; a <= FACT_SIDE; ++a) {
      for (int b = 1; b <= FACT_SIDE; ++b) {
        const FactRecord& record = whole.facts.record({category, a, b});
        const FactState state = record.state();
        const std::size_t days = whole.fact_days[{category, a, b}].size();
        require((state == FactState::NEW) == (record.tries == 0), "a new fact was tried");
        require(state != FactState::FLUENT || record.streak() >= 2, "fluent without a streak");
        require(state != FactState::MISSED || !record.latest_correct, "missed, its latest right");
        require(record.correct <= record.tries, "more right tries than tries");
        require(static_cast<std::size_t>(record.streak()) <= days,
                "a streak longer than the days with tries");
        tries += record.tries;
        if (record.tries > 0) ++tried;
      }
    }
  }
  std::int64_t fact_entries = 0;
  for (const std::string& line : whole.lines) {
    const std::optional<JournalEntry> entry =
        parse_journal_line(std::string_view(line).substr(0, line.size() - 1));
    if (fact_of(entry->answer.question)) ++fact_entries;
  }
  require(tries == fact_entries, "a fact's try was lost or counted twice");
  const std::string facts_table = facts_csv(whole.facts, TODAY);
  require(static_cast<std::size_t>(std::count(facts_table.begin(), facts_table.end(), '\n')) ==
              tried + 1,
          "the CSV of the facts lacks a fact tried");
  return 0;
}
