// How far 2999 pauses of 10 ms (Pause(1), one per tick of a play) overshoot
// 29.99 s on this machine, sleeping on the monotonic clock to an absolute
// deadline with the timer slack made small, as the desktop backend sleeps.
#include <benchmark/benchmark.h>
#include <sys/prctl.h>
#include <time.h>

#include <cerrno>
#include <chrono>

#include "frame/keys.h"
#include "platform/platform.h"

namespace {

using namespace bomp;

class SleepingPlatform : public platform::Platform {
 public:
  std::unique_ptr<platform::Window> CreateWindow(const platform::WindowSpec&) override {
    return nullptr;
  }
  bool SetClipboardText(const std::string&) override { return false; }
  bool SetClipboardImage(const platform::Image&) override { return false; }
  void MessageBox(const std::string&, const std::string&, platform::BoxIcon,
                  platform::BoxButtons) override {}
  void Beep() override {}
  platform::LocalTime Now() override { return {}; }
  std::int64_t MonotonicMs() override { return 0; }
  void Sleep(std::uint32_t ms) override {
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
      deadline.tv_nsec -= 1000000000L;
      ++deadline.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
  }
};

void BM_PlayOfPauses(benchmark::State& state) {
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);  // 1 ns of slack instead of 50 us
  SleepingPlatform sleeping;
  platform::SetHost(&sleeping);
  const int pauses = static_cast<int>(state.range(0));
  double worst = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < pauses; ++i) frame::Pause(1);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    double overshoot = took.count() - pauses * 0.010;
    worst = std::max(worst, overshoot);
    state.SetIterationTime(took.count());
    state.counters["overshoot_ms"] = overshoot * 1000;
  }
  state.counters["worst_overshoot_ms"] = worst * 1000;
  state.counters["per_pause_us"] = worst / pauses * 1e6;
}
BENCHMARK(BM_PlayOfPauses)->Arg(2999)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
