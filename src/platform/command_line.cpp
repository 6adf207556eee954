#include "platform/command_line.h"

#include <charconv>
#include <string_view>

#include "platform/files.h"

namespace bomp::platform {
namespace {

// The value of an option that takes one: "--name=VALUE" or "--name VALUE".
bool TakeValue(int argc, const char* const* argv, int& i, std::string_view name, bool hasValue,
               std::string_view& value, std::string& error, const char* what) {
  // The next argument is taken whatever it looks like: in "--record --headless" the file name is
  // "--headless".
  if (!hasValue) {
    if (i + 1 >= argc) {
      error = std::string(name) + " needs " + what;
      return false;
    }
    // Advances the index of the caller's loop, so that the value is not parsed again as an
    // argument of its own.
    value = argv[++i];
  }
  // Catches both "--record=" and an empty argument after the option.
  if (value.empty()) {
    error = std::string(name) + " needs " + what;
    return false;
  }
  return true;
}

}  // namespace

const char* UsageText() {
  return "usage: bomp [--zoom N] [--record FILE]         play in a window\n"
         "       bomp --headless --input FILE [--record FILE]\n"
         "                                               run headless, driven by an input script\n"
         "       bomp --help | --version\n";
}

std::string HelpText() {
  std::string text = UsageText();
  text +=
      "\n"
      "Options:\n"
      "  --zoom N         show the screen N times larger (1 to 4; default 1, on\n"
      "                   Windows the monitor's scale: 2 at 192 DPI)\n"
      "  --record FILE    write the session's input to FILE as an input script;\n"
      "                   bomp --headless --input FILE replays it\n"
      "  --headless       run without a window, on a virtual clock\n"
      "  --input FILE     the input script of a headless run\n"
      "  --help           show this text\n"
      "  --version        show the version\n"
      "\n"
      "Keys in the window:\n"
      "  space            start a play; during a play, flip the steering switch\n"
      "  any key          go on at the title, at the end of a play and on the results\n"
      "  Ctrl+C           break the run\n"
      "  Alt+Enter        fullscreen on and off\n"
      "  F12              save what the window shows as bomp-NNNN.png\n"
      "  right button     the menu with the screen copies\n"
      "\n"
      "The best totals are kept in the file 'score' in the working directory;\n"
      "the record of the last run-time error in $XDG_CONFIG_HOME/bomp/runtime.ini.\n";
  return text;
}

std::string VersionText() { return std::string("bomp ") + BOMP_VERSION + "\n"; }

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error) {
  options = CommandLine{};
  bool inputGiven = false, recordGiven = false, zoomGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    bool hasValue = false;
    if (std::size_t eq = arg.find('='); arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    if ((arg == "--help" || arg == "--version") && !hasValue) {
      (arg == "--help" ? options.help : options.version) = true;
    } else if (arg == "--headless" && !hasValue) {
      options.headless = true;
    } else if (arg == "--input" || arg == "--record") {
      bool& given = arg == "--input" ? inputGiven : recordGiven;
      if (given) {
        error = std::string(arg) + " is given twice";
        return false;
      }
      if (!TakeValue(argc, argv, i, arg, hasValue, value, error, "a file name")) return false;
      (arg == "--input" ? options.inputPath : options.recordPath) = std::string(value);
      given = true;
    } else if (arg == "--zoom") {
      if (zoomGiven) {
        error = "--zoom is given twice";
        return false;
      }
      if (!TakeValue(argc, argv, i, arg, hasValue, value, error, "a factor from 1 to 4")) {
        return false;
      }
      int zoom = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), zoom);
      if (ec != std::errc() || end != value.data() + value.size() || zoom < 1 || zoom > kMaxZoom) {
        error = "--zoom needs a factor from 1 to 4, not '" + std::string(value) + "'";
        return false;
      }
      options.zoom = zoom;
      options.zoomGiven = zoomGiven = true;
    } else if (arg.substr(0, 1) == "-") {
      error = "unknown option '" + std::string(argv[i]) + "'";
      return false;
    } else {
      error = "unexpected argument '" + std::string(arg) + "'";
      return false;
    }
  }
  if (options.help || options.version) return true;
  if (options.headless && !inputGiven) {
    error = "--headless needs --input FILE";
    return false;
  }
  if (inputGiven && !options.headless) {
    error = "--input is for headless runs (--headless --input FILE)";
    return false;
  }
  if (options.headless && zoomGiven) {
    error = "--zoom is for the window, not for headless runs";
    return false;
  }
  if (recordGiven && inputGiven &&
      (options.recordPath == options.inputPath || SameFile(options.recordPath, options.inputPath))) {
    error = "--record and --input name the same file";
    return false;
  }
  return true;
}

}  // namespace bomp::platform
