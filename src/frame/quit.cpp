#include "frame/quit.h"

#include "frame/links.h"
#include "frame/run_state.h"

namespace bomp::frame {

void OnCloseRequest() { DestroyMainWindow(); }

void PostQuitNotice() { State().quitNotice = true; }

bool TakeQuitNotice() {
  bool posted = State().quitNotice;
  State().quitNotice = false;
  return posted;
}

}  // namespace bomp::frame
