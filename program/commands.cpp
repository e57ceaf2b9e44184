/*
 * Helpers that the commands share: each failure is said on standard error and becomes
 * STATUS_FAILED, so flushed and print_table return either the given status or that.
 */
#include "program/commands.h"

#include <cerrno>

#include "drill/drill.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "practice/facts.h"

int failed(const Message& message) {
  say(stderr, message);
  return STATUS_FAILED;
}

int flushed(Console& console, int status) {
  console.flush();
  if (console.output_lost()) {
    // Output lost while flushing turns the given status into a failure, said with the console's
    // own error.
    return failed({Trouble::OUTPUT_FAILED, {}, system_error(console.output_error())});
  }
  return status;
}

int print_table(std::string_view text) {
  if (!write_exactly(stdout, text)) {
    return failed({Trouble::OUTPUT_FAILED, {}, system_error(errno)});
  }
  return 0;
}

void say_skipped(const JournalReading& reading, const std::string& path) {
  // Nothing is said when every line was read.
  if (reading.skipped == 0) return;
  say(stderr, {Trouble::LINES_SKIPPED, path, {}, static_cast<std::int64_t>(reading.skipped)});
}

std::int64_t fluent_milliseconds(const Options& options) {
  // Zero takes FLUENT_SECONDS instead; 3 seconds gives 3000.
  return std::int64_t{options.fluent_seconds != 0 ? options.fluent_seconds : FLUENT_SECONDS} * 1000;
}

std::chrono::sys_days today() { return std::chrono::sys_days(journal_time(local_time_now()).date); }
