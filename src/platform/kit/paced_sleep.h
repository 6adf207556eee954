// The window backends' sleep for the script's pauses: a run of pauses keeps its
// pace. When the script comes back for its next pause within one pause of
// the last deadline, the new pause ends one pause after that deadline, so
// the work done between pauses (drawing a tick) is taken out of the pause
// instead of adding to it: 2999 pauses of 10 ms take 29.99 s as long as a
// tick's work takes less than 10 ms. A pause after a longer break (a wait
// for a key, or a tick that overran) starts from now.
//
// Within such a run, a pause shorter than a frame of the window is joined to
// the next pause: it returns at once, owed, and the next one sleeps until a
// pause after the owed deadline. The window reads the display and repaints
// at most once a frame, so two ticks of the game then run on one wake-up
// where the window would have shown and read once for both anyway; the run
// keeps its pace and half the wake-ups are saved. Whoever may tell the time
// or wait for the player first sleeps what is owed (PayOwed): the clocks
// and the event waits never see a pause end early. Otherwise a pause never
// ends before its deadline and never lasts longer than asked.
//
// A backend whose sleeps wake late now and then (the web page's timers, late
// by a frame being painted or a collection) may let a run keep its pace
// after a pause that ended up to `catchUpNs` late, so the next pauses make up
// for it; and it may sleep in its own way (awaiting the page) on the same
// monotonic clock.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace bomp::platform {

class PacedSleep {
 public:
  using SleepUntil = std::function<void(std::int64_t deadlineNs)>;

  // The system's sleep (SleepUntilNs), a run's pace kept within one pause.
  PacedSleep();
  PacedSleep(SleepUntil sleepUntil, std::int64_t catchUpNs);

  // Sleeps until the pause's deadline (MonotonicNowNs, absolute), or owes
  // the pause (see above).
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
  SleepUntil sleepUntil_;
  std::int64_t catchUpNs_ = 0;
  std::int64_t lastDeadlineNs_ = 0;
  bool owing_ = false;  // the pause that ended at lastDeadlineNs_ returned at once
};

// The clocks and the pauses of a platform with a window, shared by the
// window backends: Sleep keeps the pauses' pace with a PacedSleep, and
// telling the time (Now, MonotonicMs) ends a pause owed first, as must
// every wait for the player the backend has (PayOwedPause).
class PacedPlatform : public Platform {
 public:
  LocalTime Now() override;
  std::int64_t MonotonicMs() override;
  void Sleep(std::uint32_t ms) override;

 protected:
  void PayOwedPause() { pauses_.PayOwed(); }

 private:
  PacedSleep pauses_;
};

}  // namespace bomp::platform
