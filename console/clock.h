// The platform's monotonic clock, the other thing besides the console that differs by platform.
#pragma once

#include <cstdint>

// Returns the seconds of a clock that never goes back, from an arbitrary start. It is read twice
// for every answer, so it is the cheapest such clock the platform has: on Linux the coarse one,
// exact to a few milliseconds, far finer than the whole seconds the drill shows.
std::int64_t monotonic_seconds();
