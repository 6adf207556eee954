// The cost of the countdown's text, drawn every tick of a play: the quotient
// ticksLeft / 100 as a checked step, its text in 15 digits, and the same text
// placed on and taken from the operand stack.
#include <benchmark/benchmark.h>

#include "data/number_text.h"
#include "data/numbers.h"
#include "data/strings.h"

namespace {

using namespace bomp::data;

void BM_FormatNumberOfCountdown(benchmark::State& state) {
  int ticks = 2999;
  for (auto _ : state) {
    double value = static_cast<double>(static_cast<long double>(ticks) / 100);
    std::string text = FormatNumber(value, NumberClass::Double, SignStyle::BlankOrMinus);
    benchmark::DoNotOptimize(text.data());
    if (--ticks < 0) ticks = 2999;
  }
}
BENCHMARK(BM_FormatNumberOfCountdown);

void BM_StrOfValueOfCountdownStep(benchmark::State& state) {
  ResetFloatEnvironment();
  Single ticksLeft;
  ticksLeft = 3000;
  for (auto _ : state) {
    ticksLeft = ticksLeft - 1;
    StrOfValue(ticksLeft / 100);
    StringValue text = TakeString();
    benchmark::DoNotOptimize(text.data());
    if (ticksLeft == 0) ticksLeft = 3000;
  }
}
BENCHMARK(BM_StrOfValueOfCountdownStep);

void BM_CheckedStep(benchmark::State& state) {
  ResetFloatEnvironment();
  Single x;
  for (auto _ : state) {
    x = x + 1;
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_CheckedStep);

}  // namespace
