/*
 * Works out when each pause ends and sleeps until then, or leaves a short pause owed for a later
 * call to pay. lastDeadlineNs_ carries the run from one pause to the next, with 0 meaning no run.
 * PacedPlatform pays what is owed before it reads a clock, so the time it tells includes that
 * pause.
 */
#include "platform/kit/paced_sleep.h"

#include <algorithm>
#include <utility>

#include "platform/kit/timing_notes.h"

namespace bomp::platform {

PacedSleep::PacedSleep(PausePace pace, PauseClock clock) : pace_(pace), clock_(std::move(clock)) {}

std::int64_t PacedSleep::Deadline(std::int64_t nowNs, std::int64_t lastDeadlineNs, std::uint32_t ms,
                                  std::int64_t catchUpNs) {
  const std::int64_t length = static_cast<std::int64_t>(ms) * kNsPerMs;
  // After a deadline at 100 ms, a 10 ms pause asked at 104 ends at 110; asked at 115 with no
  // catch-up, it ends at 125.
  const bool keepsPace = lastDeadlineNs > 0 && nowNs >= lastDeadlineNs &&
                         nowNs - lastDeadlineNs <= std::max(length, catchUpNs);
  return (keepsPace ? lastDeadlineNs : nowNs) + length;
}

void PacedSleep::Sleep(std::uint32_t ms) {
  const std::int64_t now = clock_.nowNs();
  const std::int64_t length = static_cast<std::int64_t>(ms) * kNsPerMs;
  if (owing_) {
    // The owed pause and this one, from the owed deadline (still ahead, or
    // passed by at most what keeps the pace).
    owing_ = false;
    // The owed deadline may still be ahead, and max lets it pass as "now": 110 owed and 10 ms more
    // asked at 105 give one sleep until 120.
    lastDeadlineNs_ = Deadline(std::max(now, lastDeadlineNs_), lastDeadlineNs_, ms, pace_.catchUpNs);
    clock_.sleepUntilNs(lastDeadlineNs_);
    return;
  }
  const std::int64_t deadline = Deadline(now, lastDeadlineNs_, ms, pace_.catchUpNs);
  const bool keepsPace = lastDeadlineNs_ > 0 && deadline == lastDeadlineNs_ + length;
  lastDeadlineNs_ = deadline;
  if (keepsPace && pace_.joinUnderFrame && length < pace_.frameNs) {
    owing_ = true;
    return;
  }
  clock_.sleepUntilNs(deadline);
}

void PacedSleep::PayOwed() {
  if (!owing_) return;
  owing_ = false;
  clock_.sleepUntilNs(lastDeadlineNs_);
}

void PacedSleep::EndRun() {
  PayOwed();
  // Cleared only after PayOwed, which sleeps until this deadline.
  lastDeadlineNs_ = 0;
}

LocalTime PacedPlatform::Now() {
  pauses_.PayOwed();
  return LocalNow();
}

std::int64_t PacedPlatform::MonotonicMs() {
  pauses_.PayOwed();
  return MonotonicNowMs();
}

void PacedPlatform::Sleep(std::uint32_t ms) {
  NotePause();
  pauses_.Sleep(ms);
}

}  // namespace bomp::platform
