// The machine's clocks on Windows: GetLocalTime, the performance counter, and
// pauses on a high-resolution waitable timer.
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

std::int64_t MonotonicNowMs() {
  static const LONGLONG kFrequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<std::int64_t>(now.QuadPart / kFrequency * 1000 +
                                   now.QuadPart % kFrequency * 1000 / kFrequency);
}

// Waits on a high-resolution timer where the system has one (Windows 10
// 1803 on); elsewhere on an ordinary waitable timer with the system's timer
// period set to 1 ms. The deadline is absolute on the monotonic clock: the
// remaining time is waited again when a wait returns early.
void SleepMonotonic(std::uint32_t ms) {
  static HANDLE timer = [] {
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
    if (!t) {
      timeBeginPeriod(1);
      t = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    return t;
  }();
  const std::int64_t deadline = MonotonicNowMs() + ms;
  for (std::int64_t left = ms; left > 0; left = deadline - MonotonicNowMs()) {
    LARGE_INTEGER due{};
    due.QuadPart = -left * 10000;  // relative, in 100 ns units
    if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(timer, INFINITE);
    } else {
      Sleep(static_cast<DWORD>(left));
    }
  }
}

}  // namespace bomp::platform
