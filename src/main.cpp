// bomp: the game in its window, or a headless run driven by an input script;
// either one optionally recorded as an input script.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame/startup.h"
#include "game/script.h"
#include "platform/command_line.h"
#include "platform/fault_box.h"
#include "platform/files.h"
#include "platform/backends/headless/headless_platform.h"
#include "platform/replay/input_recorder.h"
#include "platform/replay/input_script.h"
#include "platform/platform.h"
#include "platform/printable_text.h"
#include "platform/program_path.h"
#include "platform/window_backend.h"

using namespace bomp::platform;

namespace {

// Runs the game on `backend`, recorded to `recordPath` when one is given.
// `recorder` is set while the recording runs (for the desktop's shots).
int RunGame(Platform& backend, const char* argv0, const std::string& recordPath,
            RecordingPlatform*& recorder) {
  // The program's name is the executable's own, not the one it was started under.
  const std::string executable = ExecutablePath(argv0);
  argv0 = executable.c_str();
  if (recordPath.empty()) return bomp::frame::RunProgram(backend, argv0, bomp::game::RunScript);
  RecordingPlatform recording(backend);
  std::string error;
  if (!recording.Open(recordPath, error)) {
    std::fprintf(stderr, "bomp: %s\n", PrintableText(error).c_str());
    return kUsageExitCode;
  }
  recorder = &recording;
  int code = bomp::frame::RunProgram(recording, argv0, bomp::game::RunScript);
  SetHost(&backend);
  recorder = nullptr;
  bool written = recording.Finish();
  return code == 0 && !written ? 1 : code;
}

int Run(int argc, char** argv) {
  PrepareProcess();
  // The process a fault handler started to show its box: never a user option.
  std::string faultTitle, faultText;
  if (IsFaultBoxInvocation(argc, argv, faultTitle, faultText))
    return ShowFaultBoxProcess(argv[0], faultTitle, faultText);

  CommandLine options;
  std::string error;
  if (!ParseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "bomp: %s\n%s", PrintableText(error).c_str(), UsageText());
    return kUsageExitCode;
  }
  if (options.help || options.version) {
    std::fputs((options.help ? HelpText() : VersionText()).c_str(), stdout);
    return 0;
  }
  RecordingPlatform* recorder = nullptr;
  if (options.headless) {
    InputScript script;
    InputScriptError scriptError;
    if (!LoadInputScript(options.inputPath, script, scriptError)) {
      std::fprintf(stderr, "bomp: %s\n", scriptError.Message().c_str());
      return kUsageExitCode;
    }
    std::unique_ptr<HeadlessPlatform> platform = MakeHeadlessPlatform(std::move(script));
    SetHost(platform.get());
    int code = RunGame(*platform, argv[0], options.recordPath, recorder);
    SetHost(nullptr);
    // A shot or copy that could not be saved fails the run.
    return code == 0 && platform->FailedOutputs() > 0 ? 1 : code;
  }
  WindowOptions window;
  window.zoom = options.zoom;
  window.zoomGiven = options.zoomGiven;
  window.onShot = [&recorder](const std::string& file) {
    if (recorder) recorder->NoteShot(file);
  };
  std::unique_ptr<Platform> platform = MakeWindowPlatform(argc, argv, std::move(window));
  if (!platform) return 1;
  SetHost(platform.get());
  int code = RunGame(*platform, argv[0], options.recordPath, recorder);
  SetHost(nullptr);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments = ProgramArguments(argc, argv);
  std::vector<char*> utf8;
  for (std::string& argument : arguments) utf8.push_back(argument.data());
  utf8.push_back(nullptr);
  const int count = static_cast<int>(arguments.size());
  return EndProgram(Run(count, utf8.data()));
}
