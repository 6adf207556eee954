// bomp: the game in its window, or a headless run driven by an input script.
#include <cstdio>
#include <memory>
#include <string>

#include "frame/startup.h"
#include "game/script.h"
#include "platform/command_line.h"
#include "platform/headless/headless_platform.h"
#include "platform/input_script.h"
#include "platform/platform.h"
#if BOMP_HAVE_QT
#include "platform/qt/desktop_platform.h"
#endif

using namespace bomp::platform;

int main(int argc, char** argv) {
  CommandLine options;
  std::string error;
  if (!ParseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "bomp: %s\n%s", error.c_str(), UsageText());
    return kUsageExitCode;
  }
  if (options.headless) {
    InputScript script;
    InputScriptError scriptError;
    if (!LoadInputScript(options.inputPath, script, scriptError)) {
      std::fprintf(stderr, "bomp: %s\n", scriptError.Message().c_str());
      return kUsageExitCode;
    }
    std::unique_ptr<HeadlessPlatform> platform = MakeHeadlessPlatform(std::move(script));
    SetHost(platform.get());
    int code = bomp::frame::RunProgram(*platform, argv[0], bomp::game::RunScript);
    SetHost(nullptr);
    // A shot or copy that could not be saved fails the run.
    return code == 0 && platform->FailedOutputs() > 0 ? 1 : code;
  }
#if BOMP_HAVE_QT
  std::unique_ptr<Platform> platform = MakeDesktopPlatform(argc, argv);
  if (!platform) return 1;
  SetHost(platform.get());
  int code = bomp::frame::RunProgram(*platform, argv[0], bomp::game::RunScript);
  SetHost(nullptr);
  return code;
#else
  std::fputs("bomp: built without the desktop backend; use --headless --input FILE\n", stderr);
  return 1;
#endif
}
