// The command line of bomp:
//   bomp [--zoom N] [--record FILE]               the game in its window
//   bomp --headless --input FILE [--record FILE]  a headless run driven by an input script
//   bomp --help | --version
// Options taking a value may also be written --name=VALUE.
#pragma once

#include <string>

namespace bomp::platform {

// The exit code of a usage error (the program does not run).
constexpr int kUsageExitCode = 2;

constexpr int kMaxZoom = 4;

struct CommandLine {
  bool headless = false;
  std::string inputPath;   // --input: the input script of a headless run
  std::string recordPath;  // --record: where the session's input is written
  int zoom = 1;            // --zoom: image pixels shown zoom x zoom device pixels
  bool zoomGiven = false;  // whether --zoom was given
  bool help = false;       // --help: print the usage and stop
  bool version = false;    // --version: print the version and stop
};

// False, with `error` saying why (one line, no program name), for a usage
// error: an unknown option, a missing, bad or repeated value, an argument
// that is not an option, --input without --headless or the reverse, --zoom
// with --headless. --help and --version win over everything else given.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error);

// The lines that tell how to start bomp, for usage errors.
const char* UsageText();

// The full text of --help: the usage, what each option does, the keys and
// where the game keeps its files.
std::string HelpText();

// The line of --version.
std::string VersionText();

}  // namespace bomp::platform
