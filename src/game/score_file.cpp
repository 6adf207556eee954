// The first content of the score file.
#include <string>
#include <string_view>

#include "game/script.h"
#include "game/texts.h"
#include "platform/files.h"

namespace bomp::game {
namespace {

// The empty table: one line of three zeros, CR LF, and the end-of-file mark.
constexpr std::string_view kEmptyTable = "0,0,0\r\n\x1a";

}  // namespace

bool PrepareScoreFile() {
  const std::string name{text::kScoreFile};
  if (platform::EntryExists(name)) return true;

  // Written as a replacement: under a name of its own first, flushed and then
  // renamed to "score", so that "score" never exists half written.
  std::string path;
  platform::Replacement replacement;
  if (platform::FullPath(name, path) != platform::system_code::kNone ||
      platform::BeginReplacement(path, platform::FileLock::Exclusive, replacement) !=
          platform::system_code::kNone) {
    return false;
  }
  if (platform::WriteOnce(replacement, kEmptyTable.data(), kEmptyTable.size()) !=
      platform::system_code::kNone) {
    platform::AbandonReplacement(replacement);
    return false;
  }
  return platform::CommitReplacement(replacement) == platform::system_code::kNone;
}

}  // namespace bomp::game
