// What the systems' replacements of a file share: the temporaries' names,
// and the holding of what is written where the target is written in place.
#include <charconv>

#include "platform/files.h"

namespace bomp::platform {
namespace {

// These two constants shape both sides of the naming: TemporaryPrefix and TemporaryName build
// names with them and TemporaryWriter recognises names by them, so a changed value leaves
// temporaries made under the old one unrecognised.
constexpr std::string_view kWriting = ".writing-";
constexpr std::string_view kTail = ".tmp";

}  // namespace

SystemCode BeginReplacement(const std::string& path, Sharing sharing, Replacement& replacement) {
  return BeginWrite(path, sharing, false, replacement);
}

SystemCode BeginCreation(const std::string& path, Replacement& replacement) {
  return BeginWrite(path, Sharing::Read, true, replacement);
}

SystemCode WriteOnce(Replacement& replacement, const char* data, std::size_t length) {
  // In place, the bytes go only into `held` and the descriptor is not touched. With holdAlways
  // they are held and also written, and since holding comes first, `held` can contain bytes whose
  // write then failed.
  if (replacement.inPlace || replacement.holdAlways) replacement.held.append(data, length);
  if (replacement.inPlace) return system_code::kNone;
  return WriteAll(replacement.fd, data, length);
}

std::string_view TemporaryDirectory(std::string_view target, std::string_view separators) {
  const std::size_t slash = target.find_last_of(separators);
  // The last separator stays in the result, so a name can be appended directly: "out/a.txt" gives
  // "out/", and a bare "a.txt" gives an empty directory.
  return slash == std::string_view::npos ? std::string_view() : target.substr(0, slash + 1);
}

std::string TemporaryPrefix(std::string_view target, std::string_view separators) {
  const std::string_view base = target.substr(TemporaryDirectory(target, separators).size());
  return "." + std::string(base) + std::string(kWriting);
}

std::string TemporaryName(std::string_view target, std::string_view separators, unsigned long writer,
                          unsigned long stamp) {
  // Target "out/a.txt", writer 12 and stamp 7 give "out/.a.txt.writing-12-7.tmp", in the target's
  // own directory.
  return std::string(TemporaryDirectory(target, separators)) + TemporaryPrefix(target, separators) +
         std::to_string(writer) + "-" + std::to_string(stamp) + std::string(kTail);
}

unsigned long TemporaryWriter(std::string_view name, std::string_view prefix) {
  // `name` comes without its directory, as the prefix starts at the base name. The result 0 means
  // that the name is no temporary of this target.
  if (!name.starts_with(prefix) || !name.ends_with(kTail)) return 0;
  std::string_view writer = name.substr(prefix.size());
  writer = writer.substr(0, writer.find('-'));
  // A process number of the systems' 32 bits, in decimal.
  std::uint32_t number = 0;
  // Ten digits are enough for 4294967295; a larger number of ten digits makes from_chars fail,
  // which also gives 0.
  if (writer.empty() || writer.size() > 10) return 0;
  auto [end, failure] = std::from_chars(writer.data(), writer.data() + writer.size(), number);
  if (failure != std::errc() || end != writer.data() + writer.size()) return 0;
  return number;
}

}  // namespace bomp::platform
