// The close of the main window and the quit notice it leaves behind.
#pragma once

namespace bomp::frame {

// The window procedure's close request: always granted, the main window is
// destroyed (which posts the quit notice).
void OnCloseRequest();

// Posted by the screen when it has destroyed the main window.
void PostQuitNotice();

// Takes the quit notice if one is posted.
bool TakeQuitNotice();

}  // namespace bomp::frame
