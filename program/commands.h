// The commands that main chooses from (main.cpp), each a function of the options that returns the
// exit status, and what they share: how a failure is said, and how a table or a screen is written
// out.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"
#include "practice/journal.h"
#include "program/options.h"
#include "words/messages.h"

// The exit status of a command line that the program does not take.
constexpr int STATUS_USAGE = 2;

// Runs the drill as `options` ask; returns the exit status, or ends as an interruption asks.
int drill(const Options& options);

// Shows the progress that a learner's journal holds, or a class's journals, as --progress,
// --learner, --learners and --csv ask; returns the exit status.
int show_progress(const Options& options);

// Shows the progress of the class whose journals are the files "*.tsv" in the folder `folder`, as
// --csv asks; returns the exit status.
int show_class(const Options& options, const std::string& folder);

// What became of a journal's CSV table: written whole, or stopped by the journal, which could not
// be read, or by standard output, which could not be written; the failure said.
enum class TableEnd { WRITTEN, JOURNAL_FAILED, OUTPUT_FAILED };

// Writes `text`, then the table by date and category of the journal `file` at `path`, each record
// after the field `learner` when that is not empty, in as many passes over the journal as its dates
// take (ProgressTable). Says how many of its lines could not be read, if any.
TableEnd write_days_table(File& file, const std::string& path, std::string_view learner,
                          std::string text);

// Says `message` on standard error, and returns the exit status of a failure.
int failed(const Message& message);

// Returns `status` once `console` has passed on all it holds; a failure to write it is said, with
// the status of a failure.
int flushed(Console& console, int status);

// Writes `text`, a part of a CSV table, to standard output as it is; returns the exit status.
int print_table(std::string_view text);

// Says that `reading` of the journal at `path` left lines it could not read, if it did.
void say_skipped(const JournalReading& reading, const std::string& path);

// Returns the fluency time that `options` ask for, in milliseconds.
std::int64_t fluent_milliseconds(const Options& options);

// Returns today's local date.
std::chrono::sys_days today();
