// Stand-in for the frame's quit handling until the frame provides it.
#include "frame/quit.h"

#include "screen/screen_window.h"

namespace bomp::frame {

void PostQuitNotice() {}

void OnCloseRequest() { screen::DestroyMainWindow(); }

}  // namespace bomp::frame
