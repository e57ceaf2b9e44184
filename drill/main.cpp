// schet: a console drill in mental arithmetic.
#include <ctime>

#include "console/clock.h"
#include "console/console.h"
#include "drill/drill.h"
#include "drill/random.h"

namespace {

// The run's answers, in static storage: a run allocates nothing for them.
Tally tally;
Random random_source;

}  // namespace

int main() {
  set_up_standard_streams();
  const DrillIo io{
      stdin,
      stdout,
      get_console_handle(),
      [] { seed_random(random_source, static_cast<std::uint32_t>(std::time(nullptr))); },
      Draw{&random_source, {}},
      monotonic_seconds,
  };
  return run_drill(io, tally);
}
