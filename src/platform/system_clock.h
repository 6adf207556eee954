// The machine's clocks, for the desktop backend: local time, a monotonic
// millisecond count, and a sleep that keeps to an absolute deadline.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace bomp::platform {

LocalTime LocalNow();

// Milliseconds on CLOCK_MONOTONIC.
std::int64_t MonotonicNowMs();

// Sleeps `ms` milliseconds on CLOCK_MONOTONIC, to an absolute deadline (a
// signal does not lengthen it). The first call sets the thread's timer slack
// to 1 ns so that the wake-up is not delayed by the default 50 us slack.
void SleepMonotonic(std::uint32_t ms);

}  // namespace bomp::platform
