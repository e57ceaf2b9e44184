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
  Random random;
  const DrillIo io{
      stdin,
      console,
      random,
      [&random] { random.seed(static_cast<std::uint32_t>(std::time(nullptr))); },
      monotonic_seconds,
  };
  Tally tally;
  return run_drill(io, tally);
}
