// The optional error-message library: a shared library of the run-time
// installation that gives the text of an error number.
//
// Where it is found: the value ErrorTextDirectory of the group [Environment]
// in the machine-wide runtime.ini (XDG_CONFIG_DIRS, default
// /etc/xdg/bomp/runtime.ini) or, when that has none, in the per-user one
// ($XDG_CONFIG_HOME/bomp/runtime.ini); where neither has the value, in
// platform::DefaultLibraryDirectory() (on Windows the program's folder, where
// the zip and the installer put the library; nowhere on Linux). The library
// file in that directory is libbomperrtext.so (bomperrtext.dll); its entry
// point is
//
//   extern "C" int BompErrorText(void* library, std::uint16_t number,
//                                char* buffer, std::uint16_t size);
//
// which writes the error's text (Shift_JIS, zero-terminated) into the buffer
// and returns non-zero when it has one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace bomp::frame {

inline constexpr const char* kEnvironmentGroup = "Environment";
inline constexpr const char* kErrorTextDirectoryKey = "ErrorTextDirectory";
// The library's name; its file is platform::SharedLibraryFile of it.
inline constexpr const char* kErrorTextLibraryName = "bomperrtext";
inline constexpr const char* kErrorTextEntryPoint = "BompErrorText";

using ErrorTextEntry = int (*)(void* library, std::uint16_t number, char* buffer,
                               std::uint16_t size);

// The library's text of `number` (Shift_JIS), asked into a buffer of
// `bufferSize` bytes; nothing when there is no library or no text.
std::optional<std::string> ErrorMessageText(std::int16_t number, std::size_t bufferSize);

}  // namespace bomp::frame
