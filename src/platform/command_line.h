// The command line of bomp:
//   bomp                                  the game in its window
//   bomp --headless --input FILE          a headless run driven by an input script
// Options may also be written --input=FILE.
#pragma once

#include <string>

namespace bomp::platform {

// The exit code of a usage error (the program does not run).
constexpr int kUsageExitCode = 2;

struct CommandLine {
  bool headless = false;
  std::string inputPath;  // --input: the input script of a headless run
};

// False, with `error` saying why (one line, no program name), for a usage
// error: an unknown option, a missing or repeated value, an argument that
// is not an option, --input without --headless or the reverse.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error);

// The lines that tell how to start bomp, for usage errors.
const char* UsageText();

}  // namespace bomp::platform
