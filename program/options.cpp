#include "program/options.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "drill/drill.h"
#include "practice/facts.h"
#include "practice/journal.h"

namespace {

// The options, each given at most once.
enum class Option {
  HELP,
  VERSION,
  RETRY,
  FOCUS,
  JOURNAL,
  QUESTIONS,
  FLUENT,
  PROGRESS,
  CSV,
  LEARNER,
  LEARNERS,
};
constexpr std::size_t OPTION_COUNT = 11;

// Pairs of options that do not go together: of each pair, the one given later is refused.
// --focus draws its own questions, which --retry would draw too; --progress shows the journal
// instead of a drill, which the others shape; --learner names the journal that --journal would
// name; --learners shows the journals of all the learners, not one.
constexpr std::pair<Option, Option> CONFLICTS[] = {
    {Option::RETRY, Option::FOCUS},        {Option::PROGRESS, Option::RETRY},
    {Option::PROGRESS, Option::FOCUS},     {Option::PROGRESS, Option::JOURNAL},
    {Option::PROGRESS, Option::QUESTIONS}, {Option::LEARNER, Option::JOURNAL},
    {Option::LEARNERS, Option::LEARNER},   {Option::LEARNERS, Option::RETRY},
    {Option::LEARNERS, Option::FOCUS},     {Option::LEARNERS, Option::JOURNAL},
    {Option::LEARNERS, Option::QUESTIONS},
};

// Options that mean something only beside another: --csv says how to show the progress, --fluent
// tells what the journal's facts are, for --focus and --progress alone, and --learners what
// --progress shows.
struct Needs {
  Option option;
  std::array<Option, 2> one_of;  // one of these must be given too (the same one twice for one)
};
constexpr Needs NEEDS[] = {
    {Option::CSV, {Option::PROGRESS, Option::PROGRESS}},
    {Option::FLUENT, {Option::PROGRESS, Option::FOCUS}},
    {Option::LEARNERS, {Option::PROGRESS, Option::PROGRESS}},
};

// Returns true when `a` and `b` do not go together.
bool conflict(Option a, Option b) {
  for (const auto& [one, other] : CONFLICTS) {
    if ((one == a && other == b) || (one == b && other == a)) return true;
  }
  return false;
}

// Returns what follows "name=" in `argument`, and nothing when it is no such option; "name"
// alone gives an empty value.
std::optional<std::string_view> value_of(std::string_view argument, std::string_view name) {
  if (argument == name) return std::string_view();
  if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=') {
    return argument.substr(name.size() + 1);
  }
  return std::nullopt;
}

// Returns the number that `text` is, in decimal digits alone, when it lies from `least` to
// `most`.
std::optional<int> number_in(std::string_view text, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '-' || error != std::errc() ||
      end != text.data() + text.size() || value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

// Takes `argument` into `options` when it is an option with a value that it takes, and returns
// which option it is; nothing when it is none.
std::optional<Option> take_value(Options& options, std::string_view argument) {
  if (argument == "--help") {
    options.action = Options::Action::HELP;
    return Option::HELP;
  }
  if (argument == "--version") {
    options.action = Options::Action::VERSION;
    return Option::VERSION;
  }
  if (argument == "--retry") {
    options.retry = true;
    return Option::RETRY;
  }
  if (argument == "--focus") {
    options.focus = true;
    return Option::FOCUS;
  }
  if (const std::optional<std::string_view> file = value_of(argument, "--journal")) {
    if (argument != "--journal" && file->empty()) return std::nullopt;
    options.journal = true;
    options.journal_file = *file;
    return Option::JOURNAL;
  }
  if (const std::optional<std::string_view> value = value_of(argument, "--questions")) {
    const std::optional<int> questions = number_in(*value, 1, MAX_QUESTIONS);
    if (!questions) return std::nullopt;
    options.questions = *questions;
    return Option::QUESTIONS;
  }
  if (const std::optional<std::string_view> value = value_of(argument, "--fluent")) {
    const std::optional<int> seconds = number_in(*value, FLUENT_SECONDS_LEAST, FLUENT_SECONDS_MOST);
    if (!seconds) return std::nullopt;
    options.fluent_seconds = *seconds;
    return Option::FLUENT;
  }
  if (const std::optional<std::string_view> file = value_of(argument, "--progress")) {
    if (argument != "--progress" && file->empty()) return std::nullopt;
    options.action = Options::Action::PROGRESS;
    options.progress_file = *file;
    return Option::PROGRESS;
  }
  if (const std::optional<std::string_view> table = value_of(argument, "--csv")) {
    if (argument == "--csv") {
      options.csv = Options::Csv::DAYS;
    } else if (*table == "facts") {
      options.csv = Options::Csv::FACTS;
    } else if (*table == "learners") {
      options.csv = Options::Csv::LEARNERS;
    } else {
      return std::nullopt;
    }
    return Option::CSV;
  }
  if (const std::optional<std::string_view> name = value_of(argument, "--learner")) {
    if (name->empty()) return std::nullopt;
    options.learner = *name;
    return Option::LEARNER;
  }
  if (argument == "--learners") {
    options.learners = true;
    return Option::LEARNERS;
  }
  return std::nullopt;
}

}  // namespace

Options read_command_line(std::span<const std::string_view> arguments) {
  Options options;
  // Each option given so far, as it was given.
  std::array<std::optional<std::string_view>, OPTION_COUNT> given;
  const auto is_given = [&given](Option option) {
    return given[static_cast<std::size_t>(option)].has_value();
  };
  for (std::size_t place = 0; place < arguments.size(); ++place) {
    const std::string_view argument = arguments[place];
    const std::optional<Option> option = take_value(options, argument);
    bool taken = option && !is_given(*option);
    // --help and --version stand alone.
    if (taken && (*option == Option::HELP || *option == Option::VERSION)) taken = place == 0;
    if (taken) taken = !is_given(Option::HELP) && !is_given(Option::VERSION);
    for (std::size_t other = 0; taken && other < OPTION_COUNT; ++other) {
      taken = !(given[other] && conflict(*option, static_cast<Option>(other)));
    }
    if (!taken) {
      options.refused = argument;
      return options;
    }
    given[static_cast<std::size_t>(*option)] = argument;
  }
  for (const Needs& needs : NEEDS) {
    if (is_given(needs.option) && !is_given(needs.one_of[0]) && !is_given(needs.one_of[1])) {
      options.refused = *given[static_cast<std::size_t>(needs.option)];
      return options;
    }
  }
  // A journal or a folder named with --progress=FILE, a learner's, and the learners' are three.
  for (const Option option : {Option::LEARNER, Option::LEARNERS}) {
    if (is_given(option) && !options.progress_file.empty()) {
      options.refused = *given[static_cast<std::size_t>(option)];
      return options;
    }
  }
  // A table by learner is a class's.
  if (options.csv == Options::Csv::LEARNERS && is_given(Option::LEARNER)) {
    options.refused = *given[static_cast<std::size_t>(Option::CSV)];
    return options;
  }
  if (is_given(Option::LEARNER) && !is_learner_name(options.learner)) {
    options.refused = *given[static_cast<std::size_t>(Option::LEARNER)];
    options.refusal = Options::Refusal::LEARNER_NAME;
  }
  return options;
}
