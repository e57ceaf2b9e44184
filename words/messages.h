// Every line the program says on standard error, each worded once, here: what went wrong, and
// what it went wrong with. The drill's own words are in words/words.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/error.h"

// What a line on standard error says.
enum class Trouble {
  OUTPUT_FAILED,     // standard output could not be written, as `error` tells
  INPUT_FAILED,      // standard input could not be read, as `error` tells
  SIGNALS_FAILED,    // the interruptions could not be caught, as `error` tells
  JOURNAL_FAILED,    // the journal `subject` could not be opened, read or added to: `error`
  NO_JOURNAL_PLACE,  // the environment names no place for a journal; `subject` is the option
                     // with which a file is named
  LINES_SKIPPED,     // `count` lines of the journal `subject` could not be read
  ARGUMENT_REFUSED,  // the command line's argument `subject` is not taken
  LEARNER_REFUSED,   // the command line's argument `subject` names no learner
  FOLDER_SKIPPED,    // the entry `subject` of a class's folder is passed over: `error`
};

// One line to say.
struct Message {
  Trouble trouble;
  std::string_view subject = {};  // a path, an option or an argument, as the trouble says
  Error error = {};
  std::int64_t count = 0;
};

// Returns the words for `error`: the system's own for its code, or ours for a refusal.
std::string reason_text(const Error& error);

// Returns the line that says `message`, with its line feed. Control characters of the subject
// are written as \xHH, so that the message stays one line whatever a path holds.
std::string message_line(const Message& message);

// Writes the line of `message` to `stream`, standard error as a rule.
void say(std::FILE* stream, const Message& message);
