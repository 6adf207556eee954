#include "platform/command_line.h"

#include <string_view>

namespace bomp::platform {

const char* UsageText() {
  return "usage: bomp                              play in a window\n"
         "       bomp --headless --input FILE      run headless, driven by an input script\n";
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error) {
  options = CommandLine{};
  bool inputGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    bool hasValue = false;
    if (std::size_t eq = arg.find('='); arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    if (arg == "--headless" && !hasValue) {
      options.headless = true;
    } else if (arg == "--input") {
      if (inputGiven) {
        error = "--input is given twice";
        return false;
      }
      if (!hasValue) {
        if (i + 1 >= argc) {
          error = "--input needs a file name";
          return false;
        }
        value = argv[++i];
      }
      if (value.empty()) {
        error = "--input needs a file name";
        return false;
      }
      options.inputPath = std::string(value);
      inputGiven = true;
    } else if (arg.substr(0, 1) == "-") {
      error = "unknown option '" + std::string(argv[i]) + "'";
      return false;
    } else {
      error = "unexpected argument '" + std::string(arg) + "'";
      return false;
    }
  }
  if (options.headless && !inputGiven) {
    error = "--headless needs --input FILE";
    return false;
  }
  if (inputGiven && !options.headless) {
    error = "--input is for headless runs (--headless --input FILE)";
    return false;
  }
  return true;
}

}  // namespace bomp::platform
