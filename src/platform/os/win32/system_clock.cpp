// The machine's clocks on Windows: GetLocalTime, the performance counter,
// pauses on a high-resolution waitable timer, and the process's times.
#include "platform/system_clock.h"

#include <windows.h>
#include <mmsystem.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace bomp::platform {

LocalTime LocalNow() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

std::int64_t MonotonicNowNs() {
  static const LONGLONG kFrequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<std::int64_t>(now.QuadPart / kFrequency * 1000000000 +
                                   now.QuadPart % kFrequency * 1000000000 / kFrequency);
}

std::int64_t MonotonicNowMs() { return MonotonicNowNs() / 1000000; }

namespace {

std::int64_t FileTimeMs(const FILETIME& t) {
  return static_cast<std::int64_t>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 10000);
}

// Milliseconds from 1601 to 1970.
constexpr std::int64_t kEpochFrom1601Ms = 11644473600000LL;

}  // namespace

std::int64_t EpochNowMs() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return FileTimeMs(now) - kEpochFrom1601Ms;
}

std::int64_t ProcessCpuMs() {
  FILETIME created{}, ended{}, kernel{}, user{};
  if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
  return FileTimeMs(kernel) + FileTimeMs(user);
}

std::int64_t SinceProcessStartMs() {
  FILETIME created{}, ended{}, kernel{}, user{}, now{};
  if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return -1;
  GetSystemTimeAsFileTime(&now);
  return FileTimeMs(now) - FileTimeMs(created);
}

// Waits on a high-resolution timer where the system has one (Windows 10
// 1803 on); elsewhere on an ordinary waitable timer with the system's timer
// period set to 1 ms. The remaining time is waited again when a wait
// returns early.
void SleepUntilNs(std::int64_t deadlineNs) {
  static HANDLE timer = [] {
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
    if (!t) {
      timeBeginPeriod(1);
      t = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    return t;
  }();
  for (std::int64_t left = deadlineNs - MonotonicNowNs(); left > 0; left = deadlineNs - MonotonicNowNs()) {
    LARGE_INTEGER due{};
    due.QuadPart = -((left + 99) / 100);  // relative, in 100 ns units
    if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(timer, INFINITE);
    } else {
      Sleep(static_cast<DWORD>((left + 999999) / 1000000));
    }
  }
}

}  // namespace bomp::platform
