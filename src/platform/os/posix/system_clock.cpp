/*
 * Reads the system clocks as milliseconds or nanoseconds and sleeps until a given moment.
 * SleepUntilNs takes its deadline on the clock of MonotonicNowNs, so callers add an interval to
 * that reading. SinceProcessStartMs sets the start time recorded by the kernel against the clock
 * that runs from boot, and gives -1 when the record cannot be read.
 */
#include "platform/system_clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace bomp::platform {
namespace {

std::int64_t ClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

LocalTime LocalNow() {
  std::time_t now = std::time(nullptr);
  struct tm t {};
  localtime_r(&now, &t);
  return LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::int64_t MonotonicNowMs() { return ClockMs(CLOCK_MONOTONIC); }

std::int64_t MonotonicNowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void SleepUntilNs(std::int64_t deadlineNs) {
  // Wake-ups on time: no default 50 us timer slack.
  static const bool kSlackSet = [] {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    return true;
  }();
  (void)kSlackSet;
  timespec until{};
  until.tv_sec = deadlineNs / 1000000000;
  until.tv_nsec = deadlineNs % 1000000000;
  // The deadline is absolute, so a sleep interrupted by a signal simply starts again without
  // growing longer.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

std::int64_t EpochNowMs() { return ClockMs(CLOCK_REALTIME); }

std::int64_t ProcessCpuMs() { return ClockMs(CLOCK_PROCESS_CPUTIME_ID); }

// To the kernel's clock tick.
std::int64_t SinceProcessStartMs() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The program name stands in parentheses and may itself hold spaces or ')', so fields are
  // counted from the last one.
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Field 3 (state) comes first here; the start time is field 22.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  long long ticks = 0;
  if (!(fields >> ticks)) return -1;
  long hz = sysconf(_SC_CLK_TCK);
  // The start time counts ticks since boot, hence CLOCK_BOOTTIME. At 100 ticks a second, 250 ticks
  // are 2500 ms.
  return ClockMs(CLOCK_BOOTTIME) - ticks * 1000 / (hz > 0 ? hz : 100);
}

}  // namespace bomp::platform
