// schet: a console drill in mental arithmetic.
//
// Without arguments it runs the drill as it always has, and writes no file anywhere. The options
// are added on purpose (program/options.h): --help and --version tell what the program is;
// --retry asks a missed question again, --focus draws the questions from what the journal knows
// of the learner, --journal keeps every answer in a journal from day to day, --learner keeps a
// named learner's, --questions ends a drill after so many answers, and --fluent sets the time
// within which a fact counts as learnt; --progress shows what a journal holds, or a class's
// journals, on the screen or as CSV. Anything else is refused, with status 2, rather than starting
// a session that nobody asked for.
//
// main chooses a command from a table by what the command line asks for; each command is a
// function of the options that returns the exit status (program/commands.h).
#include <string>
#include <string_view>
#include <vector>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/language.h"
#include "program/commands.h"
#include "program/options.h"
#include "words/messages.h"
#include "words/words.h"

namespace {

// Prints `text` of the command line's own catalogue; returns the exit status.
int print_command_line_text(CommandLineText text) {
  Console console(console_target(stdout), COMMAND_LINE_TEXTS);
  console.print_text(text);
  return flushed(console, 0);
}

// Prints the usage in the user's language, or in both where it is not known; returns the exit
// status.
int show_usage(const Options&) {
  Console console(console_target(stdout), COMMAND_LINE_TEXTS);
  const Language language = user_language();
  if (language != Language::ENGLISH) console.print_text(USAGE_RUSSIAN);
  if (language == Language::UNKNOWN) console.print_text(USAGE_BETWEEN);
  if (language != Language::RUSSIAN) console.print_text(USAGE_ENGLISH);
  return flushed(console, 0);
}

int show_version(const Options&) { return print_command_line_text(VERSION_LINE); }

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
    const Refusal& refusal = *options.refused;
    say(stderr, {.trouble = refusal.trouble,
                 .subject = refusal.subject,
                 .other = refusal.other,
                 .another = refusal.another,
                 .least = refusal.least,
                 .most = refusal.most});
    return STATUS_USAGE;
  }
  for (const Command& command : COMMANDS) {
    if (command.action != options.action) continue;
    const int status = command.run(options);
    return command.waits_to_be_read ? shown_until_read(status) : status;
  }
  return STATUS_USAGE;
}
