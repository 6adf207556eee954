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
  namespace code = platform::system_code;
  if (platform::EntryExists(std::string(text::kScoreFile))) return true;
  std::string path;
  if (platform::FullPath(text::kScoreFile, path)) return false;
  // Written whole beside it and linked to "score": a file that appeared
  // meanwhile stays as it is, and a failure leaves nothing behind.
  platform::Replacement creation;
  platform::SystemCode failure = platform::BeginCreation(path, creation);
  if (failure == code::kFileExists) return true;
  if (failure) return false;
  failure = platform::WriteOnce(creation, kEmptyTable.data(), kEmptyTable.size());
  if (failure) {
    platform::AbandonReplacement(creation);
    return false;
  }
  return platform::CommitReplacement(creation) == code::kNone;
}

}  // namespace bomp::game
