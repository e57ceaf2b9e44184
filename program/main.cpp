// schet: a console drill in mental arithmetic.
//
// Without arguments it runs the drill as it always has, and writes no file anywhere. The options
// are added on purpose (program/options.h): --help and --version tell what the program is;
// --retry asks a missed question again, --focus draws the questions from what the journal knows
// of the learner, --journal keeps every answer in a journal from day to day, --questions ends a
// drill after so many answers, and --fluent sets the time within which a fact counts as learnt;
// --progress shows what the journal holds, on the screen or as CSV. Anything else is refused,
// with status 2, rather than starting a session that nobody asked for.
//
// main chooses a command from a table by what the command line asks for; each command is a
// function of the options that returns the exit status.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drill/drill.h"
#include "drill/random.h"
#include "platform/arguments.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/input.h"
#include "practice/facts.h"
#include "practice/focus.h"
#include "practice/journal.h"
#include "practice/progress.h"
#include "practice/retry.h"
#include "program/options.h"
#include "screens/csv.h"
#include "screens/progress_screen.h"
#include "words/messages.h"
#include "words/words.h"

namespace {

// The exit status of a command line that the program does not take.
constexpr int STATUS_USAGE = 2;

// Says `message` on standard error, and returns the exit status of a failure.
int failed(const Message& message) {
  say(stderr, message);
  return STATUS_FAILED;
}

// Returns `status` once `console` has passed on all it holds; a failure to write it is said, with
// the status of a failure.
int flushed(Console& console, int status) {
  console.flush();
  if (console.output_lost()) {
    return failed({Trouble::OUTPUT_FAILED, {}, system_error(console.output_error())});
  }
  return status;
}

// Returns the fluency time that `options` ask for, in milliseconds.
std::int64_t fluent_milliseconds(const Options& options) {
  return std::int64_t{options.fluent_seconds != 0 ? options.fluent_seconds : FLUENT_SECONDS} * 1000;
}

// Returns today's local date.
std::chrono::sys_days today() { return std::chrono::sys_days(journal_time(local_time_now()).date); }

// The commands.

// Prints `text` of the command line's own catalogue; returns the exit status.
int print_command_line_text(CommandLineText text) {
  Console console(console_target(stdout), COMMAND_LINE_TEXTS);
  console.print_text(text);
  return flushed(console, 0);
}

int show_usage(const Options&) { return print_command_line_text(USAGE); }

int show_version(const Options&) { return print_command_line_text(VERSION_LINE); }

// Writes `text`, a part of a CSV table, to standard output as it is; returns the exit status.
int print_table(std::string_view text) {
  if (!write_exactly(stdout, text)) {
    return failed({Trouble::OUTPUT_FAILED, {}, system_error(errno)});
  }
  return 0;
}

// Says that `reading` of the journal at `path` left lines it could not read, if it did.
void say_skipped(const JournalReading& reading, const std::string& path) {
  if (reading.skipped == 0) return;
  say(stderr, {Trouble::LINES_SKIPPED, path, {}, static_cast<std::int64_t>(reading.skipped)});
}

// Says that no journal has been kept yet, as --progress shows it; a CSV table then has no records
// but its header, and the sentence goes to standard error. Returns the exit status.
int show_no_journal(Options::Csv csv) {
  Console console(console_target(csv == Options::Csv::NONE ? stdout : stderr), WORDS);
  console.print_text(PROGRESS_NO_JOURNAL);
  if (csv == Options::Csv::NONE) return flushed(console, 0);
  console.flush();
  return print_table(csv == Options::Csv::DAYS ? DAYS_CSV_HEADER : FACTS_CSV_HEADER);
}

// Writes the CSV table by date and category of the journal `file` at `path`, in as many passes
// over it as its dates take (ProgressTable); returns the exit status.
int show_days_table(File& file, const std::string& path) {
  std::string text(DAYS_CSV_HEADER);
  std::optional<std::chrono::sys_days> after;
  for (;;) {
    ProgressTable table(after);
    JournalReading reading = read_journal(file, table);
    if (reading.error) return failed({Trouble::JOURNAL_FAILED, path, reading.error});
    text += days_csv_records(table.groups());
    if (const int status = print_table(text)) return status;
    text.clear();
    after = table.next_pass_after();
    if (after) file.rewind();
    if (after && table.in_date_order()) {
      // The rest of a journal in date order, date by date, written a block at a time.
      int status = 0;
      ProgressTable rest(after, [&text, &status](const ProgressTable::Groups& groups) {
        text += days_csv_records(groups);
        if (text.size() < 65536) return;
        if (status == 0) status = print_table(text);
        text.clear();
      });
      reading = read_journal(file, rest);
      rest.finish();
      if (reading.error) return failed({Trouble::JOURNAL_FAILED, path, reading.error});
      if (status == 0) status = print_table(text);
      if (status != 0) return status;
      after.reset();
    }
    if (!after) {
      say_skipped(reading, path);
      return 0;
    }
  }
}

// Shows the progress that the journal holds, as --progress and --csv ask; returns the exit
// status.
int show_progress(const Options& options) {
  const JournalPlace place = journal_place(options.progress_file, state_folder());
  if (place.path.empty()) return failed({Trouble::NO_JOURNAL_PLACE, "--progress"});
  // A journal named to be read may be another user's, as a teacher reads a learner's; the one at
  // the default place is the user's own.
  File file(place.path, options.progress_file.empty() ? Access::READ_OWN : Access::READ);
  if (file.missing() && options.progress_file.empty()) return show_no_journal(options.csv);
  if (file.error()) return failed({Trouble::JOURNAL_FAILED, place.path, file.error()});
  if (options.csv == Options::Csv::DAYS) return show_days_table(file, place.path);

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
  Console console(console_target(stdout), WORDS);
  print_progress(console, progress, facts, reading.skipped);
  return flushed(console, 0);
}

// The practices a drill is composed of, as the options ask for them: --retry or --focus, and the
// journal kept with --journal or --focus. A plain drill has none, makes none of their parts, and
// asks for no local time, which loads the time zone.
class Practices {
 public:
  // Opens what `options` ask for, drawing from `random`; returns 0, or the exit status of a
  // failure, said. A journal that cannot be opened or read stops the drill before the menu.
  int open(const Options& options, RandomSource& random) {
    if (options.retry) list_.push_back(&retried_.emplace());
    if (!options.journal && !options.focus) return 0;
    // The journal is opened, and its folders made where it is kept by default, before the menu:
    // a drill whose answers cannot be kept does not start. --focus reads it through the same
    // opening first.
    const JournalPlace place = journal_place(options.journal_file, state_folder());
    if (place.path.empty()) return failed({Trouble::NO_JOURNAL_PLACE, "--journal"});
    path_ = place.path;
    File& file = file_.emplace(place.path, Access::READ_AND_ADD, place.base);
    if (file.error()) return failed({Trouble::JOURNAL_FAILED, place.path, file.error()});
    if (options.focus) {
      FactBook& facts = facts_.emplace(fluent_milliseconds(options));
      LatestMisses& misses = misses_.emplace();
      const JournalReading reading = read_journal(file, facts, misses);
      if (reading.error) return failed({Trouble::JOURNAL_FAILED, place.path, reading.error});
      list_.push_back(&focused_.emplace(random, facts, misses, today()));
    }
    return 0;
  }

  // Starts keeping the answers in the journal opened, if any: it gets its header when it is new.
  void start_keeping() {
    if (file_) list_.push_back(&journal_.emplace(*file_, path_));
  }

  // Returns the practices, in the order they are asked for questions and told of answers.
  std::span<Practice* const> all() const { return list_; }

  // Returns true when an answer could not be kept in the journal.
  bool journal_failed() const { return journal_ && journal_->failed(); }

 private:
  std::optional<RetriedQuestions> retried_;
  std::string path_;
  std::optional<File> file_;
  std::optional<FactBook> facts_;
  std::optional<LatestMisses> misses_;
  std::optional<FocusedQuestions> focused_;
  std::optional<KeptJournal> journal_;
  std::vector<Practice*> list_;
};

// Runs the drill as `options` ask; returns the exit status, or ends as an interruption asks.
int drill(const Options& options) {
  Random random;
  Practices practices;
  // The journal is read before the interruptions are caught: Ctrl+C or another ending signal
  // during the read ends the program at once, and the suspend key stops it there, with nothing
  // shown, however long a journal takes to read.
  if (const int status = practices.open(options, random)) return status;
  Interrupts interrupts;
  if (interrupts.error() != 0) {
    return failed({Trouble::SIGNALS_FAILED, {}, system_error(interrupts.error())});
  }
  // Kept once a write beyond the limit of a file's size fails rather than ends the program.
  practices.start_keeping();
  Console console(console_target(stdout), WORDS);
  Input input(stdin, interrupts);
  const DrillIo io{
      .input = input,
      .console = console,
      .random = random,
      .seed_random = [&random] { random.seed(static_cast<std::uint32_t>(std::time(nullptr))); },
      .milliseconds =
          [&interrupts] { return monotonic_milliseconds() - interrupts.milliseconds_stopped(); },
      .errors = stderr,
      .own_window = has_own_window(),
      .questions = options.questions != 0 ? options.questions : MAX_QUESTIONS,
      .practices = practices.all(),
  };
  Tally tally;
  switch (run_drill(io, tally)) {
    case DrillEnd::FINISHED:
      return practices.journal_failed() ? STATUS_FAILED : 0;
    case DrillEnd::INTERRUPTED:
      interrupts.end_program();
    case DrillEnd::READ_FAILED:
    case DrillEnd::OUTPUT_LOST:
      break;
  }
  return STATUS_FAILED;
}

// Returns `status` once what was shown can be read: in a window of the program's own, which
// closes with it, after the closing line, when Enter is pressed, as after a drill.
int shown_until_read(int status) {
  if (!has_own_window()) return status;
  const ConsoleTarget target = console_target(stdout);
  // Shown elsewhere, in a file or a pipe, there is nothing in the window to read.
  if (!target.interactive) return status;
  Console console(target, WORDS);
  console.print_text(CLOSING);
  console.flush();
  wait_for_enter_at_console();
  return status;
}

// What each action of the command line does, and whether what it shows waits to be read in a
// window of the program's own; a drill waits at its own closing line.
struct Command {
  Options::Action action;
  int (*run)(const Options& options);
  bool waits_to_be_read;
};
constexpr Command COMMANDS[] = {
    {Options::Action::HELP, show_usage, true},
    {Options::Action::VERSION, show_version, true},
    {Options::Action::PROGRESS, show_progress, true},
    {Options::Action::DRILL, drill, false},
};

}  // namespace

int main(int argc, char* argv[]) {
  set_up_standard_streams();
  const std::vector<std::string> given = program_arguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  const Options options = read_command_line(arguments);
  if (options.refused) {
    say(stderr, {Trouble::ARGUMENT_REFUSED, *options.refused});
    return STATUS_USAGE;
  }
  for (const Command& command : COMMANDS) {
    if (command.action != options.action) continue;
    const int status = command.run(options);
    return command.waits_to_be_read ? shown_until_read(status) : status;
  }
  return STATUS_USAGE;
}
