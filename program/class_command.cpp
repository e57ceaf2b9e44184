// --progress=FOLDER and --progress --learners: the journals of a class, or of a family's children,
// each file "NAME.tsv" of the folder the journal of the learner NAME, read one after another, on
// the screen or as CSV. The folder is only read: nothing in it is written, locked or made. An entry
// that cannot be opened as a journal (a link, a FIFO, a folder, a file the user may not read) is
// passed over, and said on standard error; the rest are shown.
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

#include "drill/drill.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/language.h"
#include "practice/class_progress.h"
#include "practice/facts.h"
#include "practice/journal.h"
#include "program/commands.h"
#include "screens/class_screen.h"
#include "screens/csv.h"
#include "words/words.h"

namespace {

// The end of the file name of a journal in a class's folder.
constexpr std::string_view JOURNAL_SUFFIX = ".tsv";

// Returns the name of the learner whose journal is the file `name`.
std::string learner_of(const std::string& name) {
  return name.substr(0, name.size() - JOURNAL_SUFFIX.size());
}

// Returns the header of a class's table of the kind `csv`, after the byte order mark.
std::string class_csv_header(Options::Csv csv) {
  std::string header(CSV_BYTE_ORDER_MARK);
  switch (csv) {
    case Options::Csv::NONE:
      return "";
    case Options::Csv::DAYS:
      return header.append(CLASS_DAYS_CSV_HEADER);
    case Options::Csv::FACTS:
      return header.append(CLASS_FACTS_CSV_HEADER);
    case Options::Csv::LEARNERS:
      return header + learners_csv_header();
  }
  return "";
}

// Says that a folder of journals holds none, as its view or table shows it: on the screen, or on
// standard error beside a table, of which `table`, its header when not yet written, is written.
// Returns the exit status, `status` when all is well.
int show_no_journals(Options::Csv csv, const std::string& table, int status) {
  Console console(console_target(csv == Options::Csv::NONE ? stdout : stderr),
                  screen_words(user_language()));
  console.print_text(CLASS_NO_JOURNALS);
  if (csv == Options::Csv::NONE) return flushed(console, status);
  console.flush();
  const int written = print_table(table);
  return written != 0 ? written : status;
}

}  // namespace

int show_class(const Options& options, const std::string& folder) {
  const FolderReader reader(folder, JOURNAL_SUFFIX);
  if (reader.error()) {
    // The learners' folder is made by the first drill of a learner: until then it has no journal.
    if (options.learners && reader.error().kind == ErrorKind::SYSTEM &&
        reader.error().code == ENOENT) {
      return show_no_journals(options.csv, class_csv_header(options.csv), 0);
    }
    return failed({Trouble::JOURNAL_FAILED, folder, reader.error()});
  }
  const std::int64_t fluent = fluent_milliseconds(options);
  const std::chrono::sys_days day = today();
  ClassProgress group;
  // The table's header; the tables by date and by fact are written learner by learner after it,
  // the table by learner whole at the end.
  std::string table = class_csv_header(options.csv);
  if (options.csv == Options::Csv::DAYS || options.csv == Options::Csv::FACTS) {
    if (print_table(std::exchange(table, "")) != 0) return STATUS_FAILED;
  }
  int status = 0;
  bool any = false;
  for (const std::string& name : reader.names()) {
    const std::string path = path_in(folder, name);
    File file = reader.open(name);
    if (file.error()) {
      say(stderr, {Trouble::FOLDER_SKIPPED, path, file.error()});
      continue;
    }
    any = true;
    const std::string learner = learner_of(name);
    if (options.csv == Options::Csv::DAYS) {
      switch (write_days_table(file, path, learner, "")) {
        case TableEnd::WRITTEN:
          continue;
        case TableEnd::JOURNAL_FAILED:
          status = STATUS_FAILED;
          continue;
        case TableEnd::OUTPUT_FAILED:
          return STATUS_FAILED;
      }
    }
    LearnerProgress progress(fluent, day);
    const JournalReading reading = read_journal(file, progress);
    if (reading.error) {
      say(stderr, {Trouble::JOURNAL_FAILED, path, reading.error});
      status = STATUS_FAILED;
      continue;
    }
    if (options.csv == Options::Csv::FACTS) {
      if (print_table(facts_csv_records(progress.facts(), day, learner)) != 0) return STATUS_FAILED;
    }
    // The screen says the lines skipped of each learner itself; a table, on standard error.
    if (options.csv != Options::Csv::NONE) say_skipped(reading, path);
    group.add(progress, learner, reading.skipped);
  }
  if (!any) return show_no_journals(options.csv, table, status);
  if (options.csv == Options::Csv::LEARNERS) {
    if (print_table(table + learners_csv_records(group)) != 0) return STATUS_FAILED;
  }
  if (options.csv != Options::Csv::NONE) return status;
  if (group.learners().empty()) return status;
  Console console(console_target(stdout), screen_words(user_language()));
  print_class(console, group);
  return flushed(console, status);
}
