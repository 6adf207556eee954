/*
 * Turns the closing of the main window into a flag in the run state that window servicing and
 * waits poll.
 */
#include "frame/quit.h"

#include "frame/run_state.h"
#include "screen/screen_window.h"

namespace bomp::frame {

void OnCloseRequest() { CloseMainWindow(); }

void CloseMainWindow() {
  if (!screen::MainWindow()) return;
  screen::DestroyMainWindow();
  PostQuitNotice();
}

void PostQuitNotice() { State().quitNotice = true; }

bool TakeQuitNotice() {
  // Reading clears the flag, so one notice is seen once.
  bool posted = State().quitNotice;
  State().quitNotice = false;
  return posted;
}

}  // namespace bomp::frame
