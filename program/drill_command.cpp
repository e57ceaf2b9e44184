// The drill, and the practices it is composed of as the options ask for them.
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drill/drill.h"
#include "drill/random.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/input.h"
#include "practice/facts.h"
#include "practice/focus.h"
#include "practice/journal.h"
#include "practice/retry.h"
#include "program/commands.h"
#include "screens/closing_word.h"
#include "words/words.h"

namespace {

// The practices a drill is composed of, as the options ask for them: --retry or --focus with its
// word at the end, and the journal kept with --journal, --learner or --focus. A plain drill has
// none, makes none of their parts, and asks for no local time, which loads the time zone.
class Practices {
 public:
  // Opens what `options` ask for, drawing from `random`; returns 0, or the exit status of a
  // failure, said. A journal that cannot be opened or read stops the drill before the menu.
  int open(const Options& options, RandomSource& random) {
    if (options.retry) list_.push_back(&retried_.emplace());
    const bool learner = !options.learner.empty();
    if (!options.journal && !options.focus && !learner) return 0;
    // The journal is opened, and its folders made where it is kept by default, before the menu:
    // a drill whose answers cannot be kept does not start. --focus reads it through the same
    // opening first.
    const JournalPlace place = learner ? learner_journal_place(options.learner, state_folder())
                                       : journal_place(options.journal_file, state_folder());
    if (place.path.empty()) return failed({Trouble::NO_JOURNAL_PLACE, "--journal"});
    path_ = place.path;
    File& file = file_.emplace(place.path, Access::READ_AND_ADD, place.base);
    if (file.error()) return failed({Trouble::JOURNAL_FAILED, place.path, file.error()});
    if (options.focus) {
      FactBook& facts = facts_.emplace(fluent_milliseconds(options));
      LatestMisses& misses = misses_.emplace();
      const JournalReading reading = read_journal(file, facts, misses);
      if (reading.error) return failed({Trouble::JOURNAL_FAILED, place.path, reading.error});
      list_.push_back(
          &focused_.emplace(random, facts, misses, FocusedSession{today(), options.tables}));
      list_.push_back(&closing_word_.emplace(facts, options.tables));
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
  std::optional<ClosingWord> closing_word_;
  std::optional<KeptJournal> journal_;
  std::vector<Practice*> list_;
};

}  // namespace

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
  Console console(console_target(stdout),
                  options.correct_spelling ? std::span(WORDS_CORRECTLY_SPELT) : std::span(WORDS));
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
      .categories = options.categories,
      .tables = options.tables,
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
