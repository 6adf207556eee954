// The desktop's sleep for the script's pauses: a run of pauses keeps its
// pace. When the script comes back for its next pause within one pause of
// the last deadline, the new pause ends one pause after that deadline, so
// the work done between pauses (drawing a tick) is taken out of the pause
// instead of adding to it: 2999 pauses of 10 ms take 29.99 s as long as a
// tick's work takes less than 10 ms. A pause after a longer break (a wait
// for a key, or a tick that overran) starts from now. A pause never ends
// before its deadline and never lasts longer than asked.
#pragma once

#include <cstdint>

namespace bomp::platform {

class PacedSleep {
 public:
  // Sleeps until the pause's deadline (CLOCK_MONOTONIC, absolute).
  void Sleep(std::uint32_t ms);

  // The deadline of a pause of `ms` asked at `nowNs`, after the last one
  // ended at `lastDeadlineNs` (0: none yet). Nanoseconds.
  static std::int64_t Deadline(std::int64_t nowNs, std::int64_t lastDeadlineNs, std::uint32_t ms);

 private:
  std::int64_t lastDeadlineNs_ = 0;
};

}  // namespace bomp::platform
