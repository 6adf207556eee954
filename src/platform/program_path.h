// The path of the running program, with '/' between its parts: what the
// program name (its base name without the extension) is taken from.
#pragma once

#include <string>

namespace bomp::platform {

// `argv0` as it came on Linux; on Windows the module's own file name
// (GetModuleFileNameW), whatever the command line said.
std::string ProgramPath(const char* argv0);

}  // namespace bomp::platform
