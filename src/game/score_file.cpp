// The first content of the score file.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "game/script.h"
#include "game/texts.h"

namespace bomp::game {
namespace {

// The empty table: one line of three zeros, CR LF, and the end-of-file mark.
constexpr std::string_view kEmptyTable = "0,0,0\r\n\x1a";

}  // namespace

bool PrepareScoreFile() {
  namespace fs = std::filesystem;
  const fs::path score{std::string(text::kScoreFile)};
  std::error_code error;
  if (fs::exists(fs::symlink_status(score, error))) return true;

  // Written under a name of its own first, then linked to "score": the link
  // fails rather than replace a file that appeared meanwhile, and "score"
  // never exists half written.
  const fs::path draft{"score.new." + std::to_string(std::random_device{}())};
  {
    std::ofstream out(draft, std::ios::binary | std::ios::trunc);
    out.write(kEmptyTable.data(), static_cast<std::streamsize>(kEmptyTable.size()));
    out.close();
    if (!out) {
      fs::remove(draft, error);
      return false;
    }
  }
  fs::create_hard_link(draft, score, error);
  if (error && !fs::exists(score)) {
    fs::rename(draft, score, error);  // a file system without hard links
  }
  fs::remove(draft, error);
  return fs::exists(score, error);
}

}  // namespace bomp::game
