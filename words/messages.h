// Every line the program says on standard error, each worded once, here, in English and in
// Russian: what went wrong, and what it went wrong with. The drill's own words are in
// words/words.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/language.h"

// What a line on standard error says.
enum class Trouble {
  OUTPUT_FAILED,     // standard output could not be written, as `error` tells
  INPUT_FAILED,      // standard input could not be read, as `error` tells
  SIGNALS_FAILED,    // the interruptions could not be caught, as `error` tells
  JOURNAL_FAILED,    // the journal `subject` could not be opened, read or added to: `error`
  NO_JOURNAL_PLACE,  // the environment names no place for a journal; `subject` is the option
                     // with which a file is named
  LINES_SKIPPED,     // `count` lines of the journal `subject` could not be read
  // The command line refused, each followed by a line that points to --help:
  UNKNOWN_OPTION,       // `subject` is no option; `other` is the nearest, or empty
  UNEXPECTED_ARGUMENT,  // `subject` is no option at all, and the program takes no other argument
  NUMBER_REFUSED,       // `subject` is no number from `least` to `most`, for the option `other`
  TABLE_REFUSED,        // `subject` is no table that the option `other` (--csv) writes
  SPELLING_REFUSED,     // `subject` is no spelling that the option `other` (--spelling) takes
  CATEGORIES_REFUSED,   // `subject` chooses no categories from `least` to `most`, for `other`
  TABLES_REFUSED,       // `subject` names no tables from `least` to `most`, for `other`
  NAME_MISSING,         // `subject` has no name after the = of the option `other`
  VALUE_NOT_TAKEN,      // `subject` gives a value to the option `other`, which takes none
  GIVEN_TWICE,          // `subject` gives the option `other` a second time
  OPTIONS_CONFLICT,     // `subject` does not go with `other`, given before it
  OPTION_NEEDS,         // `subject` goes only with the option `other`, or `another`
  STANDS_ALONE,         // `subject` is beside the option `other`, which goes with no other
  LEARNER_REFUSED,      // `subject` names no learner
  CLASS_TABLE_OF_ONE,   // `subject` (--csv=learners) is a class's table, asked of one journal
  FOLDER_SKIPPED,       // the entry `subject` of a class's folder is passed over: `error`
};

// One line to say.
struct Message {
  Trouble trouble;
  std::string_view subject = {};  // a path, an option or an argument, as the trouble says
  Error error = {};
  std::int64_t count = 0;
  std::string_view other = {};  // a second option or argument, as the trouble says
  std::string_view another = {};
  std::int64_t least = 0;  // the range that a number is refused out of
  std::int64_t most = 0;
};

// Returns the words for `error` in `language`, UTF-8: ours for a refusal and for the system's
// codes that a journal meets (no such file, permission denied, a folder, too large, no space);
// the system's own for any other code.
std::string reason_text(const Error& error, Language language);

// Returns the line that says `message` in `language` (English where it is UNKNOWN), with its line
// feed, and after a refusal of the command line the line that points to --help: its words in
// `charset`, its subject as it is given. Control characters of the subject are
// written as \xHH, so that the message stays one line whatever a path holds.
std::string message_line(const Message& message, Language language, const std::string& charset);

// Writes the line of `message` to `stream`, standard error as a rule, in the user's language.
void say(std::FILE* stream, const Message& message);
