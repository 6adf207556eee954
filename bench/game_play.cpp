// The game's own work per tick of the play loop: a whole play of 3000 ticks
// runs headless (the pause of each tick only moves the virtual clock), and
// the time of the loop is divided by its ticks.
//
//   build/bench/bench_game_play
//
// reports "per_tick" in microseconds; the "Play" rows are one whole play
// (statements 52 to 60) each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "data/files.h"
#include "data/numbers.h"
#include "data/strings.h"
#include "frame/run_state.h"
#include "frame/startup.h"
#include "game/runtime_calls.h"
#include "game/script.h"
#include "game/state.h"
#include "game/texts.h"
#include "platform/backends/headless/headless_platform.h"
#include "platform/replay/input_script.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace bomp;

constexpr int kTicks = 3000;

// The player starts the play, flips the switch now and then, and takes the
// end of the play with a key; the window closes then.
std::string PlayInput() {
  std::string input = "at 0 key space\n";
  for (int ms = 3000; ms < 30000; ms += 2500) input += "at " + std::to_string(ms) + " key space\n";
  return input + "at 30000 key enter\nat 30000 close\n";
}

Clock::duration g_loop;

void OnePlay() {
  game::ResetGameState();
  game::rt::RegisterProgramName(game::text::kProgramName);
  game::Start();
  game::TitleScreen();
  game::PlaySetUp();
  const Clock::time_point start = Clock::now();
  game::PlayLoop();
  g_loop = Clock::now() - start;
}

void Play(benchmark::State& state) {
  platform::InputScript script;
  platform::InputScriptError error;
  if (!platform::ParseInputScript(PlayInput(), "play.txt", script, error)) {
    state.SkipWithError(error.Message().c_str());
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    platform::HeadlessPlatform host(script);
    frame::ResetRunState();
    data::ClearStringStack();
    data::SetRandomStateForTests(204);
    frame::RunProgram(host, "bomp", OnePlay);
    const double loop = std::chrono::duration<double>(g_loop).count();
    state.SetIterationTime(loop);
    seconds += loop;
  }
  state.counters["per_tick"] = benchmark::Counter(
      seconds * 1e6 / kTicks, benchmark::Counter::kAvgIterations);
}
BENCHMARK(Play)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
