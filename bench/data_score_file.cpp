// The cost of the score file at the results screen: reading its first line
// (open, three fields, close) and writing its ten lines (open, 30 items, each
// one system write, close with the flush to disk and the rename).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/files.h"
#include "data/numbers.h"
#include "data/strings.h"

namespace {

using namespace bomp::data;

// Works in a fresh directory beside the build (a real disk, so that the
// flush costs what it costs for the player), BOMP_BENCH_DIR to choose another.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    previous_ = std::filesystem::current_path();
    const char* base = std::getenv("BOMP_BENCH_DIR");
    std::string pattern = std::string(base ? base : ".") + "/bomp-bench-XXXXXX";
    path_ = mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
    std::ofstream("score", std::ios::binary) << "1488,744,0\r\n\x1a";
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::filesystem::path previous_, path_;
};

void BM_ReadScoreFile(benchmark::State& state) {
  ScratchDirectory dir;
  Single best1, best2, best3;
  for (auto _ : state) {
    PlaceStringConstant("score");
    OpenFile(kSequentialInput, 3, 1, false, 0);
    SelectInputFile(1);
    InputFromFile({&best1, &best2, &best3});
    CloseFile({1});
  }
  benchmark::DoNotOptimize(best1);
}
BENCHMARK(BM_ReadScoreFile);

void BM_WriteScoreFile(benchmark::State& state) {
  ScratchDirectory dir;
  ResetFloatEnvironment();
  for (auto _ : state) {
    Single best1(1488), best2(744), best3(0);
    PlaceStringConstant("score");
    OpenFile(kSequentialOutput, 1, 1, false, 0);
    for (int pass = 1; pass <= 10; ++pass) {
      SelectOutputFile(1);
      WriteFileItem(best1, true);
      WriteFileItem(best2, true);
      WriteFileItem(best3, false);
      EndFileLine();
      best1 = best1 + 300;
    }
    CloseFile({1});
  }
}
BENCHMARK(BM_WriteScoreFile)->Unit(benchmark::kMillisecond);

}  // namespace
