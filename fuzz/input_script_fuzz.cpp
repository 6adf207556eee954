// The input-script parser over arbitrary text: it either accepts the script,
// with entries whose times never decrease and whose lines lie in the text, or
// refuses it with a message that names a line of the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/replay/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bomp;
  std::vector<char> text(data, data + size);
  const std::string_view view(text.data(), text.size());
  const int lines = static_cast<int>(std::count(view.begin(), view.end(), '\n')) + 1;

  platform::InputScript script;
  platform::InputScriptError error;
  if (!platform::ParseInputScript(view, "fuzz.txt", script, error)) {
    fuzz::Check(error.line >= 1 && error.line <= lines, "a refusal names a line of the text");
    fuzz::Check(!error.why.empty(), "a refusal says why");
    fuzz::Check(error.Message().rfind("fuzz.txt:", 0) == 0, "a refusal names the file");
    return 0;
  }
  std::int64_t previous = 0;
  int previousLine = 0;
  for (const platform::InputEntry& entry : script.entries) {
    fuzz::Check(entry.timeMs >= previous, "entry times never decrease");
    fuzz::Check(entry.line > previousLine && entry.line <= lines, "entries keep their lines in order");
    previous = entry.timeMs;
    previousLine = entry.line;
    if (entry.kind == platform::InputEntry::Kind::Resize) {
      fuzz::Check(entry.width >= 0 && entry.height >= 0, "a resize has no negative size");
    }
    if (entry.kind == platform::InputEntry::Kind::Shot || entry.kind == platform::InputEntry::Kind::CopyText ||
        entry.kind == platform::InputEntry::Kind::CopyImage) {
      fuzz::Check(!entry.file.empty(), "an entry that saves names its file");
    }
  }
  fuzz::Check(script.clock.month >= 1 && script.clock.month <= 12, "the clock has a month");
  return 0;
}
