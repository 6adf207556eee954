// How far 2999 pauses of 10 ms (Pause(1), one per tick of a play) overshoot
// 29.99 s on this machine, with the desktop backend's sleep (the monotonic
// clock, an absolute deadline, the timer slack made small).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "frame/keys.h"
#include "platform/platform.h"
#include "platform/system_clock.h"

namespace {

using namespace bomp;

// Only the sleep matters here; the rest of the platform is never called.
class SleepingPlatform : public platform::Platform {
 public:
  std::unique_ptr<platform::Window> CreateWindow(const platform::WindowSetup&) override {
    return nullptr;
  }
  bool SetClipboardText(const std::string&) override { return false; }
  bool SetClipboardImage(const platform::Image&) override { return false; }
  void MessageBox(const std::string&, const std::string&, platform::BoxIcon,
                  platform::BoxButtons) override {}
  void Beep() override {}
  platform::LocalTime Now() override { return platform::LocalNow(); }
  std::int64_t MonotonicMs() override { return platform::MonotonicNowMs(); }
  void Sleep(std::uint32_t ms) override {
    platform::SleepUntilNs(platform::MonotonicNowNs() + static_cast<std::int64_t>(ms) * 1000000);
  }
};

void BM_PlayOfPauses(benchmark::State& state) {
  SleepingPlatform sleeping;
  platform::SetHost(&sleeping);
  const int pauses = static_cast<int>(state.range(0));
  double worst = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < pauses; ++i) frame::Pause(1);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double overshoot = took.count() - pauses * 0.010;
    worst = std::max(worst, overshoot);
    state.SetIterationTime(took.count());
  }
  state.counters["worst_overshoot_ms"] = worst * 1000;
  state.counters["per_pause_us"] = worst / pauses * 1e6;
  platform::SetHost(nullptr);
}
BENCHMARK(BM_PlayOfPauses)->Arg(2999)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
