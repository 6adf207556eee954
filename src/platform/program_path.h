// The path of the running program, with '/' between its parts: what the
// program name (its base name without the extension) is taken from.
#pragma once

#include <string>
#include <vector>

namespace bomp::platform {

// `argv0` as it came on Linux; on Windows the module's own file name
// (GetModuleFileNameW), whatever the command line said.
std::string ProgramPath(const char* argv0);

// The command line's arguments in UTF-8, the program's first: `argv` as it
// came on Linux; on Windows the wide command line's (GetCommandLineW), since
// the C library's narrow argv holds only what the ANSI code page can spell.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace bomp::platform
