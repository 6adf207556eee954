// The cost of the play loop's drawing: a 31 x 31 filled box (one piece) and
// a line across the whole surface, each drawn into the BackingBitmap and the
// window image, on the headless platform.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backends/headless/headless_platform.h"
#include "screen/draw_line.h"
#include "screen/screen_window.h"

namespace {

using namespace bomp;

struct Screen {
  std::unique_ptr<platform::HeadlessPlatform> host =
      platform::MakeHeadlessPlatform(platform::InputScript{});
  Screen() {
    platform::SetHost(host.get());
    screen::CreateMainWindow("bench");
  }
  ~Screen() {
    benchmark::DoNotOptimize(screen::MainWindow()->backing.pixels.data());
    screen::DestroyMainWindow();
    platform::SetHost(nullptr);
  }
};

// One DrawLine with the game's arguments per iteration; `step` moves the
// shape one pixel to the right each time (as a falling piece is redrawn),
// over 400 positions.
void Draw(benchmark::State& state, float x1, float y1, float x2, float y2, std::int16_t colour,
          std::int16_t shape, std::int16_t lineStyle, std::int32_t given, bool step) {
  Screen s;
  float dx = 0.0f;
  for (auto _ : state) {
    screen::DrawLine(0, 0, x1 + dx, y1, 0, x2 + dx, y2, 0, colour, shape, colour, lineStyle, given);
    if (step) dx = dx < 400.0f ? dx + 1.0f : 0.0f;
  }
}

BENCHMARK_CAPTURE(Draw, FilledBox31, 100.0f, 200.0f, 130.0f, 230.0f, 3, screen::kShapeFilledBox, 0,
                  15, true);
BENCHMARK_CAPTURE(Draw, FilledBox31InPlace, 100.0f, 200.0f, 130.0f, 230.0f, 3,
                  screen::kShapeFilledBox, 0, 15, false);
BENCHMARK_CAPTURE(Draw, Line640, 0.0f, 65.0f, 639.0f, 65.0f, 15, screen::kShapeLine, -1, 7, false);
BENCHMARK_CAPTURE(Draw, SlantedLine640, 0.0f, 0.0f, 639.0f, 431.0f, 15, screen::kShapeLine, -1, 7,
                  false);
// The fixed cost of a call: a shape that draws nothing.
BENCHMARK_CAPTURE(Draw, NothingDrawn, 100.0f, 200.0f, 130.0f, 230.0f, 3, 9, 0, 15, false);

}  // namespace
