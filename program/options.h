// The command line: what the program is asked to do.
//
// The drill itself takes no arguments. Options added on purpose: --help and --version, for a user
// who asks the program what it is; --retry, --journal, --focus, --questions, --fluent,
// --spelling, --categories and --tables, which shape a drill (--tables the map of --progress too);
// --learner, which names whose journal a drill keeps or --progress shows; and
// --progress, with --csv, --fluent and --learners, which shows a journal, or a class's, instead of
// starting a drill; -h and -V are --help and --version, and --progress --journal=FILE is
// --progress=FILE, as users type them. Anything else, an option given twice, a number out of its
// range, or options that do not go together (a table of them in options.cpp) are refused, saying
// what is wrong, rather than starting a session that nobody asked for.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drill/tables.h"
#include "words/messages.h"

// Why the command line is refused, as a line on standard error says it: the trouble and what it
// names (see Trouble and Message).
struct Refusal {
  Trouble trouble = Trouble::UNKNOWN_OPTION;
  std::string subject = {};  // the argument refused, as it was given, or its value
  std::string other = {};  // the option it concerns, or one given before it, or the nearest option
  std::string another = {};  // a second option that it concerns
  int least = 0;             // the range of a number
  int most = 0;
};

// What the command line asks for.
struct Options {
  enum class Action { DRILL, HELP, VERSION, PROGRESS };
  Action action = Action::DRILL;
  // --retry: a question answered wrongly is asked again.
  bool retry = false;
  // --focus: each question is drawn from what the journal knows of the learner, and every answer
  // is kept in it, as --journal keeps it.
  bool focus = false;
  // --journal[=FILE]: every judged answer is kept in a journal, at `journal_file`, or where
  // journals are kept when that is empty.
  bool journal = false;
  std::string journal_file;
  // --questions=N: the drill ends after this many answers, 1 to MAX_QUESTIONS; 0 when not given.
  int questions = 0;
  // --fluent=SECONDS: the fluency time, FLUENT_SECONDS_LEAST to FLUENT_SECONDS_MOST; 0 when not
  // given.
  int fluent_seconds = 0;
  // --learner=NAME: the journal is the learner's own, NAME.tsv in the learners' folder, for a drill
  // (which keeps it, as --journal does), --focus and --progress.
  std::string learner;
  // --spelling=correct: the drill's words in correct Russian, in place of the original's slips.
  bool correct_spelling = false;
  // --categories=MASK: the drill's categories, as the menu takes them, and no menu; 0 when not
  // given.
  int categories = 0;
  // --tables=LIST: the tables that the multiplication table and exact division ask, and that a
  // learner's map of facts shows.
  Tables tables = ALL_TABLES;
  // --progress[=FILE] reads the journal at `progress_file`, or a class's journals when that is a
  // folder, or where the journal is kept when it is empty; --learners reads the learners' folder
  // as a class's. --csv prints it for a spreadsheet by day and category, --csv=facts by fact, and
  // --csv=learners a class's by learner.
  std::string progress_file;
  bool learners = false;
  enum class Csv { NONE, DAYS, FACTS, LEARNERS };
  Csv csv = Csv::NONE;
  // The first argument that is not taken, with what is wrong with it, and the rest is not looked
  // at; nothing when all are taken.
  std::optional<Refusal> refused;
};

// Returns what `arguments` (the program's name not included) ask for.
Options read_command_line(std::span<const std::string_view> arguments);
