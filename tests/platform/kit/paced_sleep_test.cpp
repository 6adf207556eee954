// The pauses' policy with each backend's parameters, on a clock of the
// test's own: where each pause sleeps to, or that it is owed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/kit/paced_sleep.h"

namespace bomp::platform {
namespace {

constexpr std::int64_t ms = kNsPerMs;

// A clock that moves only by the work a step does and by the sleeps.
struct TestClock {
  std::int64_t now = 1000 * ms;
  std::vector<std::int64_t> sleptTo;  // the deadlines slept to, in ms from the start
  PauseClock Clock() {
    return {[this] { return now; }, [this](std::int64_t deadline) {
              sleptTo.push_back(deadline / ms - 1000);
              now = std::max(now, deadline);
            }};
  }
};

// One step of a script: work for `workMs`, then pause `pauseMs` (0: a wait
// for the player instead, which ends the run); `sleepsTo` is where the
// pause sleeps to (ms from the start), or -1 when it is owed.
struct Step {
  int workMs;
  int pauseMs;
  int sleepsTo;
};

void Expect(PausePace pace, std::initializer_list<Step> steps, const char* what) {
  TestClock clock;
  PacedSleep pauses(pace, clock.Clock());
  int number = 0;
  for (const Step& step : steps) {
    ++number;
    clock.now += step.workMs * ms;
    const std::size_t before = clock.sleptTo.size();
    if (step.pauseMs == 0) {
      pauses.EndRun();
    } else {
      pauses.Sleep(static_cast<std::uint32_t>(step.pauseMs));
    }
    if (step.sleepsTo < 0) {
      EXPECT_EQ(clock.sleptTo.size(), before) << what << ", step " << number << ": owed";
    } else {
      ASSERT_EQ(clock.sleptTo.size(), before + 1) << what << ", step " << number;
      EXPECT_EQ(clock.sleptTo.back(), step.sleepsTo) << what << ", step " << number;
    }
  }
}

TEST(PausePolicy, EachBackendsParameters) {
  Expect(kDesktopPauses,
         {
             {0, 10, 10},   // a run starts from now
             {3, 10, -1},   // within a pause of the deadline: joined, owed until 20
             {3, 10, 30},   // the owed pause and this one, from the owed deadline
             {12, 10, 52},  // 12 ms of work: past a pause after the deadline, from now
             {2, 16, 68},   // a frame long: never joined
             {2, 16, 84},
             {0, 0, -1},    // a wait for the player: nothing owed, the run ends
             {1, 10, 95},   // from now
         },
         "desktop");
  EXPECT_EQ(kWin32Pauses.frameNs, kDesktopPauses.frameNs);
  Expect(PausePace{kFrameMs * ms, false, 0},
         {
             {0, 10, 10},
             {3, 10, 20},  // nothing joined: each pause sleeps
             {3, 10, 30},
         },
         "without joining");
  Expect(kWebPauses,
         {
             {0, 10, 10},
             {100, 10, -1},  // 100 ms late: the run keeps its pace, owed until 20
             {0, 10, 30},    // both, from the owed deadline (long past): made up
             {0, 10, -1},
             {0, 10, 50},
             {300, 10, 420},  // later than the catch-up: from now
             {2, 10, -1},
             {0, 0, 430},   // a wait pays the owed pause ...
             {0, 10, 440},  // ... and ends the run
         },
         "web");
}

TEST(PausePolicy, TellingTheTimePaysWhatIsOwed) {
  TestClock clock;
  PacedSleep pauses(kDesktopPauses, clock.Clock());
  pauses.Sleep(10);
  clock.now += 1 * ms;
  pauses.Sleep(10);
  ASSERT_EQ(clock.sleptTo, (std::vector<std::int64_t>{10}));
  pauses.PayOwed();
  EXPECT_EQ(clock.sleptTo, (std::vector<std::int64_t>{10, 20}));
  pauses.PayOwed();  // nothing owed
  EXPECT_EQ(clock.sleptTo.size(), 2u);
  clock.now += 2 * ms;
  pauses.Sleep(10);  // the run goes on after a look at the clock: owed until 30
  EXPECT_EQ(clock.sleptTo.size(), 2u);
}

}  // namespace
}  // namespace bomp::platform
