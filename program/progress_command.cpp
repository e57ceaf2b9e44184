// --progress: what a learner's journal holds, on the screen or as CSV; a class's journals are
// shown by show_class (class_command.cpp).
#include <optional>
#include <string>

#include "drill/drill.h"
#include "drill/tables.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/language.h"
#include "practice/facts.h"
#include "practice/journal.h"
#include "practice/progress.h"
#include "program/commands.h"
#include "screens/csv.h"
#include "screens/progress_screen.h"
#include "words/words.h"

namespace {

// Says that no journal has been kept yet, as --progress shows it; a CSV table then has no records
// but its header, and the sentence goes to standard error. Returns the exit status.
int show_no_journal(const Options& options) {
  Console console(console_target(options.csv == Options::Csv::NONE ? stdout : stderr),
                  screen_words(user_language()));
  if (!options.learner.empty()) print_learner(console, options.learner);
  console.print_text(PROGRESS_NO_JOURNAL);
  if (options.csv == Options::Csv::NONE) return flushed(console, 0);
  console.flush();
  return print_table(options.csv == Options::Csv::DAYS ? DAYS_CSV_HEADER : FACTS_CSV_HEADER);
}

}  // namespace

TableEnd write_days_table(File& file, const std::string& path, std::string_view learner,
                          std::string text) {
  const auto print = [](const std::string& part) {
    return print_table(part) == 0 ? TableEnd::WRITTEN : TableEnd::OUTPUT_FAILED;
  };
  const auto journal_failed = [&path](const Error& error) {
    say(stderr, {Trouble::JOURNAL_FAILED, path, error});
    return TableEnd::JOURNAL_FAILED;
  };
  std::optional<std::chrono::sys_days> after;
  for (;;) {
    ProgressTable table(after);
    JournalReading reading = read_journal(file, table);
    if (reading.error) return journal_failed(reading.error);
    text += days_csv_records(table.groups(), learner);
    if (print(text) != TableEnd::WRITTEN) return TableEnd::OUTPUT_FAILED;
    text.clear();
    after = table.next_pass_after();
    if (after) file.rewind();
    if (after && table.in_date_order()) {
      // The rest of a journal in date order, date by date, written a block at a time.
      TableEnd end = TableEnd::WRITTEN;
      ProgressTable rest(after, [&](const ProgressTable::Groups& groups) {
        text += days_csv_records(groups, learner);
        if (text.size() < 65536) return;
        if (end == TableEnd::WRITTEN) end = print(text);
        text.clear();
      });
      reading = read_journal(file, rest);
      rest.finish();
      if (reading.error) return journal_failed(reading.error);
      if (end == TableEnd::WRITTEN) end = print(text);
      if (end != TableEnd::WRITTEN) return end;
      after.reset();
    }
    if (!after) {
      say_skipped(reading, path);
      return TableEnd::WRITTEN;
    }
  }
}

int show_progress(const Options& options) {
  if (options.learners) {
    const std::string folder = learners_folder(state_folder());
    if (folder.empty()) return failed({Trouble::NO_JOURNAL_PLACE, "--progress"});
    return show_class(options, folder);
  }
  if (!options.progress_file.empty() && is_folder(options.progress_file)) {
    // The tables limit one learner's map, not a class's view.
    if (options.tables != ALL_TABLES) {
      const std::string tables = "--tables=" + tables_text(options.tables);
      const std::string folder = "--progress=" + options.progress_file;
      say(stderr, {.trouble = Trouble::OPTIONS_CONFLICT, .subject = tables, .other = folder});
      return STATUS_USAGE;
    }
    return show_class(options, options.progress_file);
  }
  // A table by learner is a class's: one journal is no class.
  if (options.csv == Options::Csv::LEARNERS) {
    say(stderr, {Trouble::CLASS_TABLE_OF_ONE, "--csv=learners"});
    return STATUS_USAGE;
  }
  const bool learner = !options.learner.empty();
  const JournalPlace place = learner ? learner_journal_place(options.learner, state_folder())
                                     : journal_place(options.progress_file, state_folder());
  if (place.path.empty()) return failed({Trouble::NO_JOURNAL_PLACE, "--progress"});
  // A journal named to be read may be another user's, as a teacher reads a learner's; the one at
  // the default place, or a learner's there, is the user's own.
  const bool own = options.progress_file.empty();
  File file(place.path, own ? Access::READ_OWN : Access::READ);
  if (file.missing() && own) return show_no_journal(options);
  if (file.error()) return failed({Trouble::JOURNAL_FAILED, place.path, file.error()});
  if (options.csv == Options::Csv::DAYS) {
    const TableEnd end = write_days_table(file, place.path, "", std::string(DAYS_CSV_HEADER));
    return end == TableEnd::WRITTEN ? 0 : STATUS_FAILED;
  }

  // The screen counts what it shows; the table by fact, the facts alone.
  Progress progress;
  FactBook facts(fluent_milliseconds(options));
  const JournalReading reading = options.csv == Options::Csv::FACTS
                                     ? read_journal(file, facts)
                                     : read_journal(file, progress, facts);
  if (reading.error) return failed({Trouble::JOURNAL_FAILED, place.path, reading.error});
  if (options.csv == Options::Csv::FACTS) {
    const int status = print_table(facts_csv(facts, today()));
    if (status == 0) say_skipped(reading, place.path);
    return status;
  }
  Console console(console_target(stdout), screen_words(user_language()));
  if (learner) print_learner(console, options.learner);
  print_progress(console, progress, facts, reading.skipped, options.tables);
  return flushed(console, 0);
}
