#include "frame/error_library.h"

#include <cstring>
#include <vector>

#include "platform/library.h"
#include "platform/settings.h"

namespace bomp::frame {
namespace {

// The longest library path the run-time takes, with its final zero byte.
constexpr std::size_t kMaxPath = 262;

// The settings' directory, machine-wide first; where none names one, the
// platform's place for the libraries that come with the program.
std::optional<std::string> LibraryDirectory() {
  for (const std::string& path : {platform::MachineSettingsPath(), platform::UserSettingsPath()}) {
    if (auto value = platform::ReadSetting(path, kEnvironmentGroup, kErrorTextDirectoryKey)) {
      return value;
    }
  }
  return platform::DefaultLibraryDirectory();
}

}  // namespace

std::optional<std::string> ErrorMessageText(std::int16_t number, std::size_t bufferSize) {
  std::optional<std::string> directory = LibraryDirectory();
  if (!directory || directory->empty()) return std::nullopt;
  std::string path =
      platform::PathInDirectory(*directory, platform::SharedLibraryFile(kErrorTextLibraryName));
  // The added 1 counts the final zero byte: 261 bytes pass, 262 do not.
  if (path.size() + 1 > kMaxPath) return std::nullopt;

  platform::Library library(path);
  auto entry = reinterpret_cast<ErrorTextEntry>(library.Symbol(kErrorTextEntryPoint));
  if (!entry) return std::nullopt;
  // One zeroed byte more than the library is told of; bufferSize must fit in 16 bits.
  std::vector<char> buffer(bufferSize + 1, '\0');
  if (entry(library.Handle(), static_cast<std::uint16_t>(number), buffer.data(),
            static_cast<std::uint16_t>(bufferSize)) == 0) {
    return std::nullopt;
  }
  return std::string(buffer.data(), strnlen(buffer.data(), bufferSize));
}

}  // namespace bomp::frame
