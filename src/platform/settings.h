// Per-user and machine-wide settings of the run-time, kept as INI files.
//
//   per-user:     $XDG_CONFIG_HOME/bomp/runtime.ini  (default ~/.config/bomp/runtime.ini)
//   machine-wide: DIR/bomp/runtime.ini of the first directory DIR of
//                 $XDG_CONFIG_DIRS (default /etc/xdg) that has one, else of its
//                 first (desktop sessions put directories of their own in
//                 front of /etc/xdg, where an installation's file is)
//
// A file holds groups ("[LastError]") of "key=value" lines. Values are UTF-8
// text; a backslash, a line feed and a carriage return inside a value are
// written as "\\", "\n" and "\r". Lines that are not understood are kept out
// of the way: reading never fails on a broken file, and writing replaces the
// file atomically (a temporary file beside it, then a rename), so a reader
// never sees half a file.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bomp::platform {

std::string UserSettingsPath();
std::string MachineSettingsPath();

// The value of `key` in `group` of the file at `path`; nothing when the file,
// the group or the key is missing.
std::optional<std::string> ReadSetting(const std::string& path, const std::string& group,
                                       const std::string& key);

// One value to set. A number is kept as a 32-bit number where the store has
// such a type (the registry on Windows); in a file it is its decimal text.
struct SettingValue {
  std::string key;
  std::string text;
  bool number = false;
};
using SettingValues = std::vector<SettingValue>;

// Sets the given keys of `group` in the file at `path` (creating the file and
// its directory when missing), keeping every other group and key as it was.
// False when the file cannot be written; it is then left unchanged.
bool WriteSettings(const std::string& path, const std::string& group, const SettingValues& values);

}  // namespace bomp::platform
