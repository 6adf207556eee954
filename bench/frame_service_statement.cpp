// The cost of one ServiceStatement when there is nothing to service: ten of
// eleven calls only count down, the eleventh polls the window (the headless
// backend with no input left) and finds nothing.
#include <benchmark/benchmark.h>

#include "frame/run_state.h"
#include "frame/statements.h"
#include "platform/backends/headless/headless_platform.h"
#include "screen/screen_window.h"

namespace {

using namespace bomp;

void BM_ServiceStatement(benchmark::State& state) {
  auto headless = platform::MakeHeadlessPlatform(platform::InputScript{});
  platform::SetHost(headless.get());
  frame::ResetRunState();
  if (screen::CreateMainWindow("bomp") != screen::kWindowCreated) {
    state.SkipWithError("no window");
    return;
  }
  std::uint16_t n = 0;
  for (auto _ : state) {
    frame::ServiceStatement();
    frame::SetStatementNumber(++n);
    benchmark::ClobberMemory();
  }
  screen::DestroyMainWindow();
  platform::SetHost(nullptr);
}
BENCHMARK(BM_ServiceStatement);

}  // namespace
