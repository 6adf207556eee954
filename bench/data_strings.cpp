// Released string values are reclaimed: a million cycles of what a play does
// per tick and per point (place a caption, the text of a number, join them,
// take the result, assign a variable) leave the resident memory where it was.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "data/numbers.h"
#include "data/strings.h"

namespace {

using namespace bomp::data;

long ResidentKilobytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void Cycle(Single& points, StringVariable& variable, int i) {
  points = points + 1;
  PlaceStringConstant("\x8d\x87\x8c\x76\x93\x5f");  // a caption of three double-byte characters
  StrOfSingle(points);
  ConcatStrings();
  StringValue joined = TakeString();
  benchmark::DoNotOptimize(joined.data());
  StrOfValue(points / 100);
  if (i % 2) {
    AssignString(variable);
  } else {
    TakeString();
  }
  PlaceStringConstant("a caption well beyond the short-string buffer of std::string");
  PlaceStringVariable(variable);
  ConcatStrings();
  AssignString(variable);
}

void BM_MillionStringCycles(benchmark::State& state) {
  ResetFloatEnvironment();
  for (auto _ : state) {
    Single points;
    StringVariable variable;
    for (int i = 0; i < 1000; ++i) Cycle(points, variable, i);  // warm up
    long before = ResidentKilobytes();
    for (int i = 0; i < 1000000; ++i) {
      Cycle(points, variable, i);
      if (points == 100000) points = 0;
    }
    long after = ResidentKilobytes();
    state.counters["rss_before_kB"] = static_cast<double>(before);
    state.counters["rss_after_kB"] = static_cast<double>(after);
    state.counters["rss_growth_kB"] = static_cast<double>(after - before);
    state.counters["stack_depth"] = static_cast<double>(StringStackDepth());
  }
}
BENCHMARK(BM_MillionStringCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
