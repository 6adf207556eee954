// The score file's reader over arbitrary bytes: the results screen's read of
// "score" (open for input as file 1, three numbers, close). Every input either
// gives three finite numbers or raises an input error (54, 58) with its
// detail; the file itself is never changed and nothing else is left behind.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_support.h"

namespace {

using namespace bomp;

std::string ReadAll(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool OnlyScoreAndBlocker() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name != "score" && name != "settings-blocker") return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out("score", std::ios::binary | std::ios::trunc);
    out << bytes;
    fuzz::Check(static_cast<bool>(out.flush()), "the input was written to \"score\"");
  }

  data::Single best1, best2, best3;
  auto raised = fuzz::RunStatement([&] {
    data::PlaceStringConstant("score");
    data::OpenFile(data::kSequentialInput, 3, 1, false, 0);
    data::SelectInputFile(1);
    data::InputFromFile({&best1, &best2, &best3});
    data::CloseFile({1});
  });

  if (raised) {
    const bool pastEnd = raised->number == 54 && raised->detail == 0x4E03;
    const bool badField = raised->number == 58 && (raised->detail == 0x4E03 || raised->detail == 0x4E04);
    fuzz::Check(pastEnd || badField, "a bad score file raises 54 or 58 with an input detail");
  } else {
    fuzz::Check(std::isfinite(best1.Get()) && std::isfinite(best2.Get()) && std::isfinite(best3.Get()),
                "the numbers read are finite singles");
  }
  fuzz::Check(ReadAll("score") == bytes, "reading leaves \"score\" as it was");
  fuzz::Check(OnlyScoreAndBlocker(), "reading leaves no other file behind");
  return 0;
}
