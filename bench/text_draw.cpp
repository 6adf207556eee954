// The cost of the text the game draws while it plays: the countdown
// (" 29.99" at 3 x 3, redrawn every tick) and one printed cell-text line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "data/strings.h"
#include "platform/backends/headless/headless_platform.h"
#include "screen/cell_text.h"
#include "screen/scaled_text.h"
#include "screen/sjis.h"
#include "screen/text_layer.h"
#include "screen/screen_window.h"
#include "screen/window_data.h"

namespace {

using namespace bomp;
using namespace bomp::screen;

// The main window on the headless platform.
struct BenchWindow {
  std::unique_ptr<platform::HeadlessPlatform> host = platform::MakeHeadlessPlatform(platform::InputScript{});
  WindowData* window = nullptr;
  BenchWindow() {
    platform::SetHost(host.get());
    if (CreateMainWindow("BOMP") != kWindowCreated) std::abort();
    window = MainWindow();
  }
  ~BenchWindow() {
    DestroyMainWindow();
    platform::SetHost(nullptr);
  }
};

void BM_DrawCountdown(benchmark::State& state) {
  BenchWindow bench;
  for (auto _ : state) {
    data::PlaceStringConstant(" 29.99");
    DrawText(0, 0, 540.0f, 360.0f, 3, 3, 13, 0.0f, -1, 1);
  }
  benchmark::DoNotOptimize(bench.window->backing.pixels.data());
}
BENCHMARK(BM_DrawCountdown);

void PrintLine(benchmark::State& state, const std::string& line, int column, int row) {
  BenchWindow bench;
  for (auto _ : state) {
    SetTextCursor(0, column, row, 0, 3);
    BeginScreenPrint(0);
    data::PlaceStringConstant(line);
    PrintStringItem(0);
    EndScreenPrint();
  }
  benchmark::DoNotOptimize(bench.window->shown.pixels.data());
}

void BM_PrintGameLabel(benchmark::State& state) { PrintLine(state, Utf8ToSjis("動く向き"), 36, 13); }
BENCHMARK(BM_PrintGameLabel);

void BM_PrintFullCellLine(benchmark::State& state) {
  std::string line;
  for (int i = 0; i < 79; ++i) line += static_cast<char>('!' + i % 90);
  PrintLine(state, line, 0, 5);
}
BENCHMARK(BM_PrintFullCellLine);

}  // namespace

// A repaint's share: the whole text layer, every cell holding a character.
void BM_DrawFullTextLayer(benchmark::State& state) {
  BenchWindow bench;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      (*bench.window->cells)[row].bytes[column] = static_cast<std::uint8_t>('!' + (row + column) % 90);
  Image target = bench.window->backing;
  for (auto _ : state) DrawTextLayer(*bench.window, target, 0, 0);
  benchmark::DoNotOptimize(target.pixels.data());
}
BENCHMARK(BM_DrawFullTextLayer);

// The same for the game's screen: two short labels on blank rows.
void BM_DrawGameTextLayer(benchmark::State& state) {
  BenchWindow bench;
  SetTextCursor(0, 36, 13, 0, 3);
  WriteCellText(*bench.window, Utf8ToSjis("動く向き"));
  SetTextCursor(0, 30, 18, 0, 3);
  WriteCellText(*bench.window, Utf8ToSjis("残り時間↓"));
  Image target = bench.window->backing;
  for (auto _ : state) DrawTextLayer(*bench.window, target, 0, 0);
  benchmark::DoNotOptimize(target.pixels.data());
}
BENCHMARK(BM_DrawGameTextLayer);
