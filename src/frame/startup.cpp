#include "frame/startup.h"

#include <array>
#include <cstdio>

#include "data/files.h"
#include "data/numbers.h"
#include "frame/errors.h"
#include "frame/quit.h"
#include "frame/run.h"
#include "frame/run_state.h"
#include "platform/error_mode.h"
#include "platform/fault_box.h"
#include "platform/program_path.h"
#include "screen/fonts.h"
#include "screen/screen_window.h"

namespace bomp::frame {
namespace {

constexpr std::array<const char*, 8> kStartupFailureTexts{
    "メモリが足りません",
    "システムに異常があります",
    "ウィンドウをオープンできません",
    "デバイスコンテキストを作成できません",
    "グラフィックビットマップを作成できません",
    "リソースが見つかりません",
    "フォームデータがありません",
    "メタファイルが作成できません",
};

}  // namespace

std::string ProgramBaseNameOf(const std::string& executablePath) {
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  std::string name = executablePath.substr(executablePath.find_last_of('/') + 1);
  std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void ShowStartupFailure(int k) {
  // A k outside the table falls back to text 1; the table itself is indexed from 0.
  if (k < 1 || k > static_cast<int>(kStartupFailureTexts.size())) k = 1;
  platform::Host().MessageBox(State().programBaseName + ".EXE", kStartupFailureTexts[k - 1],
                              platform::BoxIcon::Error, platform::BoxButtons::Ok);
}

int StartupFailureForCreation(int failureCode) {
  switch (failureCode) {
    case 7: return 2;
    case 1010: return 6;
    case 1011: return 8;
    case 1012: return 7;
    case 1014: return 3;
    default: return 1;
  }
}

int RunProgram(platform::Platform& platform, const char* argv0, void (*script)()) {
  // No box of the system's for a drive or file it cannot reach: the run's
  // own reports tell of them.
  platform::SetProcessErrorMode();
  platform::SetHost(&platform);
  InstallErrorReporter();
  RunState& s = State();
  s.programBaseName = ProgramBaseNameOf(platform::ProgramPath(argv0));
  s.servicingInterval = kServicingIntervalSetting;

  std::string problem;
  if (!screen::LoadFonts(problem)) {
    std::fprintf(stderr, "%s: no usable font: %s\n", s.programBaseName.c_str(), problem.c_str());
    ShowStartupFailure(6);
    return 0;
  }
  s.keys = KeyQueue{};  // a new window's queue is empty
  int failure = screen::CreateMainWindow(s.programBaseName);
  if (failure != screen::kWindowCreated) {
    ShowStartupFailure(StartupFailureForCreation(failure));
    CloseMainWindow();
    TakeQuitNotice();
    return 0;
  }

  // A headless run tells a fault on standard error only: no box waits there.
  platform::InstallFaultBox({s.programBaseName, &s.statementNumber, {},
                             platform.Interactive() && platform::DisplayForBoxes()});
  data::CloseAllFiles();  // an empty file table
  // The window's drawing surface: a BackingBitmap or CellBuffer that could not
  // be made is told, and the run goes on without it.
  if (const screen::WindowData* window = screen::MainWindow()) {
    if (window->backing.pixels.empty()) ShowStartupFailure(5);
    if (!window->cells) ShowStartupFailure(2);
  }
  data::ResetFloatEnvironment();

  try {
    script();
    EndRun();
  } catch (const RunEnded&) {
  }

  RunExitCallbacks();
  platform::RemoveFaultBox();
  return s.exitCode;
}

}  // namespace bomp::frame
