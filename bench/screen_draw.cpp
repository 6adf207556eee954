// The cost of the play loop's drawing: a 31 x 31 filled box (one piece) and
// a line across the whole surface, each drawn into the BackingBitmap and the
// window image.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/platform.h"
#include "screen/draw_line.h"
#include "screen/screen_window.h"

namespace {

using namespace bomp;

class NullWindow : public platform::Window {
 public:
  void Present(const platform::Image&) override {}
  bool PollEvent(platform::Event&) override { return false; }
  bool WaitEvent(platform::Event&) override { return false; }
  void SetScrollBars(const platform::ScrollBars&) override {}
  void SetCaret(bool, int, int, int, int) override {}
  void Destroy() override {}
};

class NullPlatform : public platform::Platform {
 public:
  std::unique_ptr<platform::Window> CreateWindow(const platform::WindowSpec&) override {
    return std::make_unique<NullWindow>();
  }
  bool SetClipboardText(const std::string&) override { return true; }
  bool SetClipboardImage(const platform::Image&) override { return true; }
  void MessageBox(const std::string&, const std::string&, platform::BoxIcon,
                  platform::BoxButtons) override {}
  void Beep() override {}
  platform::LocalTime Now() override { return {}; }
  std::int64_t MonotonicMs() override { return 0; }
  void Sleep(std::uint32_t) override {}
};

struct Screen {
  NullPlatform host;
  Screen() {
    platform::SetHost(&host);
    screen::CreateMainWindow("bench");
  }
  ~Screen() {
    screen::DestroyMainWindow();
    platform::SetHost(nullptr);
  }
};

void FilledBox31(benchmark::State& state) {
  Screen s;
  float x = 100.0f;
  for (auto _ : state) {
    // A piece one pixel further on, as the play loop draws it.
    screen::DrawLine(0, 0, x, 200.0f, 0, x + 30.0f, 230.0f, 0, 3, screen::kShapeFilledBox, 3, 0, 15);
    x = x < 500.0f ? x + 1.0f : 100.0f;
  }
  benchmark::DoNotOptimize(screen::MainWindow()->backing.pixels.data());
}
BENCHMARK(FilledBox31);

void FilledBox31InPlace(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    screen::DrawLine(0, 0, 100.0f, 200.0f, 0, 130.0f, 230.0f, 0, 3, screen::kShapeFilledBox, 3, 0, 15);
  }
  benchmark::DoNotOptimize(screen::MainWindow()->backing.pixels.data());
}
BENCHMARK(FilledBox31InPlace);

// The fixed cost of a call: a shape that draws nothing.
void NothingDrawn(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    screen::DrawLine(0, 0, 100.0f, 200.0f, 0, 130.0f, 230.0f, 0, 3, 9, 3, 0, 15);
  }
}
BENCHMARK(NothingDrawn);

void Line640(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    screen::DrawLine(0, 0, 0.0f, 65.0f, 0, 639.0f, 65.0f, 0, 15, screen::kShapeLine, 0, -1, 7);
  }
  benchmark::DoNotOptimize(screen::MainWindow()->backing.pixels.data());
}
BENCHMARK(Line640);

void SlantedLine640(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    screen::DrawLine(0, 0, 0.0f, 0.0f, 0, 639.0f, 431.0f, 0, 15, screen::kShapeLine, 0, -1, 7);
  }
  benchmark::DoNotOptimize(screen::MainWindow()->backing.pixels.data());
}
BENCHMARK(SlantedLine640);

}  // namespace
