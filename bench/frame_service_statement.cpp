// The cost of one ServiceStatement when there is nothing to service: ten of
// eleven calls only count down, the eleventh polls an empty window.
#include <benchmark/benchmark.h>

#include <memory>

#include "frame/links.h"
#include "frame/run_state.h"
#include "frame/statements.h"
#include "screen/window_data.h"

namespace {

using namespace bomp;

class QuietWindow : public platform::Window {
 public:
  void Present(const platform::Image&) override {}
  bool PollEvent(platform::Event&) override { return false; }
  bool WaitEvent(platform::Event&) override { return false; }
  void SetScrollBars(const platform::ScrollBars&) override {}
  void SetCaret(bool, int, int, int, int) override {}
  void Destroy() override {}
};

screen::WindowData g_window;

void BM_ServiceStatement(benchmark::State& state) {
  frame::ResetRunState();
  g_window.window = std::make_unique<QuietWindow>();
  frame::LinkTable().mainWindow = [] { return &g_window; };
  std::uint16_t n = 0;
  for (auto _ : state) {
    frame::ServiceStatement();
    frame::SetStatementNumber(++n);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ServiceStatement);

}  // namespace
