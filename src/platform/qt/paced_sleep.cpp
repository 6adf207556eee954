/*
 * Turns each pause into an absolute deadline on the monotonic clock and chains the deadlines, so
 * that work done between pauses does not add up. Sleep either waits for its deadline or notes it
 * in owing_ and returns at once; the next Sleep or PayOwed clears that flag and does the waiting.
 * lastDeadlineNs_ carries the chain from one call to the next.
 */
#include "platform/qt/paced_sleep.h"

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>

namespace bomp::platform {
namespace {

constexpr std::int64_t kNsPerMs = 1000000;
// Pauses shorter than a frame of the window may be joined.
constexpr std::int64_t kJoinBelowNs = 16 * kNsPerMs;

std::int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void SleepUntil(std::int64_t deadlineNs) {
  timespec until{};
  until.tv_sec = deadlineNs / 1000000000;
  until.tv_nsec = deadlineNs % 1000000000;
  // The deadline is absolute, so going back to sleep after a signal still ends at the same
  // instant.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace

std::int64_t PacedSleep::Deadline(std::int64_t nowNs, std::int64_t lastDeadlineNs,
                                  std::uint32_t ms) {
  const std::int64_t length = static_cast<std::int64_t>(ms) * kNsPerMs;
  // With the last deadline at 100 ms and a 10 ms pause, a call at 104 ms ends at 110 ms; one at
  // 111 ms is too late for the chain and ends at 121 ms.
  const bool keepsPace = lastDeadlineNs > 0 && nowNs >= lastDeadlineNs &&
                         nowNs - lastDeadlineNs <= length;
  return (keepsPace ? lastDeadlineNs : nowNs) + length;
}

void PacedSleep::Sleep(std::uint32_t ms) {
  // Wake-ups on time: no default 50 us timer slack.
  static const bool kSlackSet = [] {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    return true;
  }();
  (void)kSlackSet;
  const std::int64_t now = NowNs();
  const std::int64_t length = static_cast<std::int64_t>(ms) * kNsPerMs;
  if (owing_) {
    // The owed pause and this one, from the owed deadline.
    owing_ = false;
    // The owed deadline may still lie ahead; the difference is then negative and the chain goes
    // on: 110 ms owed plus 10 ms ends at 120 ms.
    const std::int64_t deadline = now - lastDeadlineNs_ <= length ? lastDeadlineNs_ + length : now + length;
    lastDeadlineNs_ = deadline;
    SleepUntil(deadline);
    return;
  }
  const std::int64_t deadline = Deadline(now, lastDeadlineNs_, ms);
  const bool keepsPace = lastDeadlineNs_ > 0 && deadline == lastDeadlineNs_ + length;
  lastDeadlineNs_ = deadline;
  if (keepsPace && length < kJoinBelowNs) {
    owing_ = true;
    return;
  }
  SleepUntil(deadline);
}

void PacedSleep::PayOwed() {
  if (!owing_) return;
  owing_ = false;
  SleepUntil(lastDeadlineNs_);
}

}  // namespace bomp::platform
