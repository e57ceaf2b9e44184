// schet: a console drill in mental arithmetic.
//
// The drill itself takes no arguments. Two options were added on purpose, for a user who asks
// the program what it is: --help and --version. Any other argument is refused, with status 2,
// rather than starting a session that nobody asked for.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "console/clock.h"
#include "console/console.h"
#include "console/input.h"
#include "drill/drill.h"
#include "drill/random.h"
#include "drill/words.h"

namespace {

// The exit status of a command line that the program does not take.
constexpr int STATUS_USAGE = 2;

// Prints `text` to standard output and returns the exit status; says on standard error when it
// cannot.
int print_command_line_text(CommandLineText text) {
  Console console(console_target(stdout), COMMAND_LINE_TEXTS);
  console.print_text(text);
  console.flush();
  if (!console.output_lost()) return 0;
  std::fprintf(stderr, "schet: standard output: %s\n", std::strerror(console.output_error()));
  return STATUS_FAILED;
}

// Answers the command line `arguments` (the program's name not included, at least one): prints
// the usage or the version, or says on standard error which argument is not taken. Returns the
// exit status.
int answer_command_line(int count, char* arguments[]) {
  const std::string_view first = arguments[0];
  const bool known = first == "--help" || first == "--version";
  if (known && count == 1) return print_command_line_text(first == "--help" ? USAGE : VERSION_LINE);

  // The argument in question, its control characters as \xHH, so that the message is one line.
  std::string shown;
  for (const unsigned char c : std::string_view(arguments[known ? 1 : 0])) {
    if (c < 0x20 || c == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      shown += escape;
    } else {
      shown += static_cast<char>(c);
    }
  }
  std::fprintf(stderr, "schet: unexpected argument '%s' (see schet --help)\n", shown.c_str());
  return STATUS_USAGE;
}

}  // namespace

int main(int argc, char* argv[]) {
  set_up_standard_streams();
  if (argc > 1) return answer_command_line(argc - 1, argv + 1);
  Console console(console_target(stdout), WORDS);
  Input input(stdin);
  catch_interrupts();
  Random random;
  const DrillIo io{
      .input = input,
      .console = console,
      .random = random,
      .seed_random = [&random] { random.seed(static_cast<std::uint32_t>(std::time(nullptr))); },
      .seconds = monotonic_seconds,
      .errors = stderr,
      .own_window = has_own_window(),
  };
  Tally tally;
  switch (run_drill(io, tally)) {
    case DrillEnd::FINISHED:
      return 0;
    case DrillEnd::INTERRUPTED:
      end_by_interruption();
    case DrillEnd::READ_FAILED:
    case DrillEnd::OUTPUT_LOST:
      break;
  }
  return STATUS_FAILED;
}
