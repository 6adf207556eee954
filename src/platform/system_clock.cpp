/*
 * Reads the local calendar time and the monotonic clock, and sleeps to a deadline on the latter,
 * which setting the wall clock does not move.
 */
#include "platform/system_clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>
#include <ctime>

namespace bomp::platform {

LocalTime LocalNow() {
  std::time_t now = std::time(nullptr);
  struct tm t {};
  localtime_r(&now, &t);
  // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::int64_t MonotonicNowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void SleepMonotonic(std::uint32_t ms) {
  static const bool kSlackSet = [] {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    return true;
  }();
  (void)kSlackSet;
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += ms / 1000;
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  // Carries into the seconds: 700 ms plus 500 ms becomes one more second and 200 ms. The sleep
  // call rejects a nanosecond field of a full second or more and would return without sleeping.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_nsec -= 1000000000L;
    ++deadline.tv_sec;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

}  // namespace bomp::platform
