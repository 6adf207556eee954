// The script's pauses on a platform with a window: one policy, with each
// backend's parameters (its PausePace) and the clocks under it (PauseClock).
//
// A run of pauses keeps its pace. When the script comes back for its next
// pause within one pause (or the catch-up) of the last deadline, the new
// pause ends one pause after that deadline, so the work done between pauses
// (drawing a tick) is taken out of the pause instead of adding to it: 2999
// pauses of 10 ms take 29.99 s as long as a tick's work takes less than
// 10 ms. A pause after a longer break (a tick that overran) starts from now.
//
// Within such a run, a pause shorter than a frame of the window may be
// joined to the next pause: it returns at once, owed, and the next one
// sleeps until a pause after the owed deadline. The window reads the display
// and repaints at most once a frame, so two ticks of the game then run on one
// wake-up where the window would have shown and read once for both anyway;
// the run keeps its pace and half the wake-ups are saved. Whoever may tell
// the time first sleeps what is owed (PayOwed), and every wait for the
// player (an event wait, a message box) ends the run (EndRun): the clocks
// and the event waits never see a pause end early, and the pause after a
// wait starts from its own time. Otherwise a pause never ends before its
// deadline and never lasts longer than asked.
//
// A backend whose sleeps wake late now and then (the web page's timers, late
// by a frame being painted or a collection) lets a run keep its pace after a
// pause that ended up to `catchUpNs` late, so the next pauses make up for it;
// and it may sleep in its own way (awaiting the page) on the same monotonic
// clock.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/kit/window_rules.h"
#include "platform/platform.h"
#include "platform/system_clock.h"

namespace bomp::platform {

inline constexpr std::int64_t kNsPerMs = 1000000;

// A backend's parameters of the policy.
struct PausePace {
  std::int64_t frameNs = kFrameMs * kNsPerMs;  // the window's frame
  bool joinUnderFrame = true;  // a pause shorter than the frame is joined to the next
  std::int64_t catchUpNs = 0;  // how late a pause may end and the run still keep its pace
};

// Each window backend's pace. The desktop (qt/) and Windows (win32/) sleep
// on the system's timers, which wake on time: their runs catch up nothing.
inline constexpr PausePace kDesktopPauses{};
inline constexpr PausePace kWin32Pauses{};
// The page's pauses end at its animation frames (a timer while no frames
// come), which wake late by a frame or a collection now and then: a run
// catches up a pause that ended up to 250 ms late.
inline constexpr PausePace kWebPauses{kFrameMs * kNsPerMs, true, 250 * kNsPerMs};

// The clocks under the pauses: nanoseconds on a monotonic clock, and a sleep
// until a deadline on it that neither ends early nor wakes late (by default
// the system's, system_clock.h).
struct PauseClock {
  std::function<std::int64_t()> nowNs = MonotonicNowNs;
  std::function<void(std::int64_t deadlineNs)> sleepUntilNs = SleepUntilNs;
};

class PacedSleep {
 public:
  explicit PacedSleep(PausePace pace = kDesktopPauses, PauseClock clock = {});

  // Sleeps until the pause's deadline, or owes the pause (see above).
  void Sleep(std::uint32_t ms);
  // Sleeps until the deadline of an owed pause, if there is one.
  void PayOwed();
  // Pays what is owed and ends the run: the next pause starts from its own
  // time, as after a wait for the player.
  void EndRun();

  // The deadline of a pause of `ms` asked at `nowNs`, after the last one
  // ended at `lastDeadlineNs` (0: none yet), keeping the run's pace when the
  // pause comes at most max(ms, catchUpNs) after that deadline. Nanoseconds.
  static std::int64_t Deadline(std::int64_t nowNs, std::int64_t lastDeadlineNs, std::uint32_t ms,
                               std::int64_t catchUpNs = 0);

 private:
  PausePace pace_;
  PauseClock clock_;
  std::int64_t lastDeadlineNs_ = 0;
  bool owing_ = false;  // the pause that ended at lastDeadlineNs_ returned at once
};

// The clocks and the pauses of a platform with a window, shared by the
// window backends that tell the time by the system's clocks: Sleep keeps the
// pauses' pace with a PacedSleep, telling the time (Now, MonotonicMs) pays a
// pause owed first, and every wait for the player the backend has ends the
// run (BeforeWait).
class PacedPlatform : public Platform {
 public:
  explicit PacedPlatform(PausePace pace) : pauses_(pace) {}

  LocalTime Now() override;
  std::int64_t MonotonicMs() override;
  void Sleep(std::uint32_t ms) override;

 protected:
  void BeforeWait() { pauses_.EndRun(); }

 private:
  PacedSleep pauses_;
};

}  // namespace bomp::platform
