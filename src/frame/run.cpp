#include "frame/run.h"

#include <vector>

#include "data/files.h"
#include "data/strings.h"
#include "frame/errors.h"
#include "frame/quit.h"
#include "frame/run_state.h"
#include "frame/window_events.h"
#include "screen/screen_window.h"

namespace bomp::frame {
namespace {
std::vector<void (*)()> g_exitCallbacks;
}

bool ServiceWindow() {
  for (;;) {
    if (TakeQuitNotice()) return false;
    screen::WindowData* window = screen::MainWindow();
    platform::Event event;
    if (!window || !window->window || !window->window->PollEvent(event)) return true;
    DispatchWindowEvent(*window, event);
  }
}

bool WaitInWindow(const std::function<bool()>& done) {
  for (;;) {
    // A window closed during the wait ends the run here, silently, as a close
    // does at every window servicing.
    if (TakeQuitNotice()) EndRun();
    screen::WindowData* window = screen::MainWindow();
    if (!window || !window->window) return false;
    if (done()) return true;
    platform::Event event;
    if (window->window->WaitEvent(event)) {
      DispatchWindowEvent(*window, event);
    } else {
      OnCloseRequest();  // no event can come any more: as if the window was closed
    }
  }
}

void EndRun() {
  // Whatever is waiting is still handled; the quit notice taken here means
  // the window is already gone.
  if (ServiceWindow() && screen::MainWindow()) {
    CloseMainWindow();
    ServiceWindow();  // until nothing is left or the quit notice is taken
  }
  RunState& s = State();
  s.ending = true;
  data::ClearStringStack();
  data::CloseAllFiles();  // output files not yet closed keep their previous contents
  throw RunEnded{};
}

void EndProgram(std::uint16_t code) {
  State().exitCode = code;
  EndRun();
}

void CheckBreak() {
  AwaitKeyAtEnd(true);
  EndRun();
}

void AddExitCallback(void (*callback)()) { g_exitCallbacks.push_back(callback); }

void RunExitCallbacks() {
  while (!g_exitCallbacks.empty()) {
    auto callback = g_exitCallbacks.back();
    g_exitCallbacks.pop_back();
    callback();
  }
}

}  // namespace bomp::frame
