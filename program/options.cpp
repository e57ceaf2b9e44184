#include "program/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drill/drill.h"
#include "drill/tables.h"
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
  SPELLING,
  CATEGORIES,
  TABLES,
};
constexpr std::size_t OPTION_COUNT = 14;

// Pairs of options that do not go together: of each pair, the one given later is refused.
// --focus draws its own questions, which --retry would draw too; --progress shows the journal
// instead of a drill, which the others shape (--journal=FILE beside it names the journal to show);
// --learner names the journal that --journal would name; --learners shows the journals of all the
// learners, not one; --spelling is of the drill's words, which neither shows; --categories
// chooses a drill's categories, which neither asks; the tables limit one learner's map of facts,
// not a CSV table nor a class's view.
constexpr std::pair<Option, Option> CONFLICTS[] = {
    {Option::RETRY, Option::FOCUS},         {Option::PROGRESS, Option::RETRY},
    {Option::PROGRESS, Option::FOCUS},      {Option::PROGRESS, Option::QUESTIONS},
    {Option::LEARNER, Option::JOURNAL},     {Option::LEARNERS, Option::LEARNER},
    {Option::LEARNERS, Option::RETRY},      {Option::LEARNERS, Option::FOCUS},
    {Option::LEARNERS, Option::JOURNAL},    {Option::LEARNERS, Option::QUESTIONS},
    {Option::PROGRESS, Option::SPELLING},   {Option::LEARNERS, Option::SPELLING},
    {Option::PROGRESS, Option::CATEGORIES}, {Option::LEARNERS, Option::CATEGORIES},
    {Option::CSV, Option::TABLES},          {Option::LEARNERS, Option::TABLES},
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

// The name of each option, in the order of Option, as the refusals name it.
constexpr std::string_view OPTION_NAMES[] = {
    "--help",     "--version", "--retry",   "--focus",    "--journal",  "--questions",  "--fluent",
    "--progress", "--csv",     "--learner", "--learners", "--spelling", "--categories", "--tables",
};
static_assert(std::size(OPTION_NAMES) == OPTION_COUNT, "a name for each option");

// Returns the name of `option`.
std::string name_of(Option option) {
  return std::string(OPTION_NAMES[static_cast<std::size_t>(option)]);
}

// Returns true when `a` and `b` do not go together.
bool conflict(Option a, Option b) {
  for (const auto& [one, other] : CONFLICTS) {
    if ((one == a && other == b) || (one == b && other == a)) return true;
  }
  return false;
}

// Returns the number of letters to put in, take out, change or swap with their neighbour to make
// `b` of `a` (the optimal string alignment distance).
std::size_t distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// Returns the option nearest to the unknown `name` (its value left out), when one is within two
// letters of it: the one a slip of the keyboard or of the memory most likely meant.
std::string nearest_option(std::string_view name) {
  constexpr std::size_t NEAR = 2;
  std::string nearest;
  std::size_t least = NEAR + 1;
  for (const std::string_view option : OPTION_NAMES) {
    const std::size_t letters = distance(name, option);
    if (letters < least) {
      least = letters;
      nearest = option;
    }
  }
  return nearest;
}

// Returns the refusal of `argument`, given as `option` before, when it is `option` again.
Refusal given_twice(Option option, std::string_view argument) {
  return {
      .trouble = Trouble::GIVEN_TWICE, .subject = std::string(argument), .other = name_of(option)};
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

// Returns the categories that `text` chooses, as the menu takes them but strictly: a code from 1
// to ALL_CATEGORIES, or codes joined by "+" ("4+8"), which choose them all.
std::optional<int> categories_in(std::string_view text) {
  int mask = 0;
  for (std::string_view rest = text;;) {
    const std::size_t plus = rest.find('+');
    const std::optional<int> code = number_in(rest.substr(0, plus), 1, ALL_CATEGORIES);
    if (!code) return std::nullopt;
    mask |= *code;
    if (plus == std::string_view::npos) return mask;
    rest.remove_prefix(plus + 1);
  }
}

// What an argument is: the option it gives, or why it is refused.
struct Reading {
  std::optional<Option> option;
  Refusal refusal = {};
};

// Returns the reading of an argument that gives `option`.
Reading taken(Option option) { return {option, {}}; }

// Returns the reading of an argument refused as `refusal` says.
Reading refused(Refusal refusal) { return {std::nullopt, std::move(refusal)}; }

// Returns the reading of a number option's `value` from `least` to `most`, kept in `kept`.
Reading number_option(Option option, std::string_view value, int least, int most, int& kept) {
  const std::optional<int> number = number_in(value, least, most);
  if (!number) {
    return refused({.trouble = Trouble::NUMBER_REFUSED,
                    .subject = std::string(value),
                    .other = name_of(option),
                    .least = least,
                    .most = most});
  }
  kept = *number;
  return taken(option);
}

// Takes `argument` into `options` when it is an option with a value that it takes, and returns
// which option it is, or why it is refused.
Reading take_value(Options& options, std::string_view argument) {
  if (argument == "--help" || argument == "-h") {
    options.action = Options::Action::HELP;
    return taken(Option::HELP);
  }
  if (argument == "--version" || argument == "-V") {
    options.action = Options::Action::VERSION;
    return taken(Option::VERSION);
  }
  if (argument == "--retry") {
    options.retry = true;
    return taken(Option::RETRY);
  }
  if (argument == "--focus") {
    options.focus = true;
    return taken(Option::FOCUS);
  }
  if (argument == "--learners") {
    options.learners = true;
    return taken(Option::LEARNERS);
  }
  if (const std::optional<std::string_view> file = value_of(argument, "--journal")) {
    if (argument != "--journal" && file->empty()) {
      return refused({.trouble = Trouble::NAME_MISSING,
                      .subject = std::string(argument),
                      .other = "--journal"});
    }
    options.journal = true;
    options.journal_file = *file;
    return taken(Option::JOURNAL);
  }
  if (const std::optional<std::string_view> value = value_of(argument, "--questions")) {
    return number_option(Option::QUESTIONS, *value, 1, MAX_QUESTIONS, options.questions);
  }
  if (const std::optional<std::string_view> value = value_of(argument, "--fluent")) {
    return number_option(Option::FLUENT, *value, FLUENT_SECONDS_LEAST, FLUENT_SECONDS_MOST,
                         options.fluent_seconds);
  }
  if (const std::optional<std::string_view> file = value_of(argument, "--progress")) {
    if (argument != "--progress" && file->empty()) {
      return refused({.trouble = Trouble::NAME_MISSING,
                      .subject = std::string(argument),
                      .other = "--progress"});
    }
    options.action = Options::Action::PROGRESS;
    options.progress_file = *file;
    return taken(Option::PROGRESS);
  }
  if (const std::optional<std::string_view> table = value_of(argument, "--csv")) {
    if (argument == "--csv") {
      options.csv = Options::Csv::DAYS;
    } else if (*table == "facts") {
      options.csv = Options::Csv::FACTS;
    } else if (*table == "learners") {
      options.csv = Options::Csv::LEARNERS;
    } else {
      return refused(
          {.trouble = Trouble::TABLE_REFUSED, .subject = std::string(*table), .other = "--csv"});
    }
    return taken(Option::CSV);
  }
  if (const std::optional<std::string_view> spelling = value_of(argument, "--spelling")) {
    if (*spelling != "correct") {
      return refused({.trouble = Trouble::SPELLING_REFUSED,
                      .subject = std::string(*spelling),
                      .other = "--spelling"});
    }
    options.correct_spelling = true;
    return taken(Option::SPELLING);
  }
  if (const std::optional<std::string_view> value = value_of(argument, "--categories")) {
    const std::optional<int> mask = categories_in(*value);
    if (!mask) {
      return refused({.trouble = Trouble::CATEGORIES_REFUSED,
                      .subject = std::string(*value),
                      .other = "--categories",
                      .least = 1,
                      .most = ALL_CATEGORIES});
    }
    options.categories = *mask;
    return taken(Option::CATEGORIES);
  }
  if (const std::optional<std::string_view> list = value_of(argument, "--tables")) {
    const std::optional<Tables> tables = read_tables(*list);
    if (!tables) {
      return refused({.trouble = Trouble::TABLES_REFUSED,
                      .subject = std::string(*list),
                      .other = "--tables",
                      .least = 1,
                      .most = FACT_SIDE});
    }
    options.tables = *tables;
    return taken(Option::TABLES);
  }
  if (const std::optional<std::string_view> name = value_of(argument, "--learner")) {
    options.learner = *name;
    return taken(Option::LEARNER);
  }
  // An option that takes no value, given one.
  const std::string_view name = argument.substr(0, argument.find('='));
  for (const Option option :
       {Option::HELP, Option::VERSION, Option::RETRY, Option::FOCUS, Option::LEARNERS}) {
    if (name == name_of(option)) {
      return refused({.trouble = Trouble::VALUE_NOT_TAKEN,
                      .subject = std::string(argument),
                      .other = name_of(option)});
    }
  }
  if (!argument.starts_with('-')) {
    return refused({.trouble = Trouble::UNEXPECTED_ARGUMENT, .subject = std::string(argument)});
  }
  return refused({.trouble = Trouble::UNKNOWN_OPTION,
                  .subject = std::string(argument),
                  .other = nearest_option(name)});
}

}  // namespace

Options read_command_line(std::span<const std::string_view> arguments) {
  Options options;
  // Each option given so far, as it was given.
  std::array<std::optional<std::string_view>, OPTION_COUNT> given;
  const auto is_given = [&given](Option option) {
    return given[static_cast<std::size_t>(option)].has_value();
  };
  const auto as_given = [&given](Option option) {
    return std::string(*given[static_cast<std::size_t>(option)]);
  };
  for (std::size_t place = 0; place < arguments.size(); ++place) {
    const std::string_view argument = arguments[place];
    // --help and --version stand alone.
    for (const Option alone : {Option::HELP, Option::VERSION}) {
      if (is_given(alone)) {
        options.refused = {.trouble = Trouble::STANDS_ALONE,
                           .subject = std::string(argument),
                           .other = name_of(alone)};
        return options;
      }
    }
    const Reading reading = take_value(options, argument);
    if (!reading.option) {
      options.refused = reading.refusal;
      return options;
    }
    const Option option = *reading.option;
    if (is_given(option)) {
      options.refused = given_twice(option, argument);
      return options;
    }
    for (const Option alone : {Option::HELP, Option::VERSION}) {
      if (option == alone && place > 0) {
        options.refused = {.trouble = Trouble::STANDS_ALONE,
                           .subject = std::string(argument),
                           .other = name_of(alone)};
        return options;
      }
    }
    for (std::size_t other = 0; other < OPTION_COUNT; ++other) {
      if (given[other] && conflict(option, static_cast<Option>(other))) {
        options.refused = {.trouble = Trouble::OPTIONS_CONFLICT,
                           .subject = std::string(argument),
                           .other = std::string(*given[other])};
        return options;
      }
    }
    given[static_cast<std::size_t>(option)] = argument;
  }
  // --progress --journal=FILE shows that journal, as --progress=FILE does: the way a parent who
  // keeps a journal with --journal=FILE asks for it.
  if (is_given(Option::PROGRESS) && is_given(Option::JOURNAL)) {
    if (!options.progress_file.empty()) {
      options.refused = {.trouble = Trouble::OPTIONS_CONFLICT,
                         .subject = as_given(Option::JOURNAL),
                         .other = as_given(Option::PROGRESS)};
      return options;
    }
    options.progress_file = options.journal_file;
    options.journal = false;
    options.journal_file.clear();
  }
  for (const Needs& needs : NEEDS) {
    if (is_given(needs.option) && !is_given(needs.one_of[0]) && !is_given(needs.one_of[1])) {
      options.refused = {
          .trouble = Trouble::OPTION_NEEDS,
          .subject = as_given(needs.option),
          .other = name_of(needs.one_of[0]),
          .another = needs.one_of[1] == needs.one_of[0] ? "" : name_of(needs.one_of[1])};
      return options;
    }
  }
  // A journal or a folder named with --progress=FILE, a learner's, and the learners' are three.
  for (const Option option : {Option::LEARNER, Option::LEARNERS}) {
    if (is_given(option) && !options.progress_file.empty()) {
      options.refused = {.trouble = Trouble::OPTIONS_CONFLICT,
                         .subject = as_given(option),
                         .other = as_given(Option::PROGRESS)};
      return options;
    }
  }
  // A table by learner is a class's.
  if (options.csv == Options::Csv::LEARNERS && is_given(Option::LEARNER)) {
    options.refused = {.trouble = Trouble::OPTIONS_CONFLICT,
                       .subject = as_given(Option::CSV),
                       .other = as_given(Option::LEARNER)};
    return options;
  }
  if (is_given(Option::LEARNER) && !is_learner_name(options.learner)) {
    options.refused = {.trouble = Trouble::LEARNER_REFUSED, .subject = as_given(Option::LEARNER)};
  }
  return options;
}
