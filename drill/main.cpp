// schet: a console drill in mental arithmetic.
#include <ctime>

#include "console/clock.h"
#include "console/console.h"
#include "drill/drill.h"
#include "drill/random.h"
#include "drill/words.h"

int main() {
  set_up_standard_streams();
  Console console(console_target(stdout), WORDS);
  catch_interrupts();
  Random random;
  const DrillIo io{
      .input = stdin,
      .console = console,
      .random = random,
      .seed_random = [&random] { random.seed(static_cast<std::uint32_t>(std::time(nullptr))); },
      .seconds = monotonic_seconds,
      .errors = stderr,
      .take_interrupt = take_interrupt,
      .suspend = suspend_program,
      .own_window = has_own_window(),
  };
  Tally tally;
  const int status = run_drill(io, tally);
  if (status == STATUS_INTERRUPTED) end_by_interrupt();
  return status;
}
