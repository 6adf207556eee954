// The machine's clocks, for the window backends: local time, a monotonic
// count, a sleep that keeps to an absolute deadline, and the figures of
// bomp's own timing notes (timing_notes.h).
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace bomp::platform {

LocalTime LocalNow();

// Milliseconds on CLOCK_MONOTONIC.
std::int64_t MonotonicNowMs();

// Nanoseconds on the same clock, and a sleep to an absolute deadline on it
// that neither ends early nor wakes late by the system's timer slack.
std::int64_t MonotonicNowNs();
void SleepUntilNs(std::int64_t deadlineNs);

// For measurements: milliseconds since 1970 (UTC), the CPU time the process
// has used, and the milliseconds since it started (-1 when unknown).
std::int64_t EpochNowMs();
std::int64_t ProcessCpuMs();
std::int64_t SinceProcessStartMs();

}  // namespace bomp::platform
