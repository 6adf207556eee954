// The close of the main window and the quit notice it leaves behind.
#pragma once

namespace bomp::frame {

// The close request of the main window: always granted, the main window is
// destroyed and the quit notice posted.
void OnCloseRequest();

// Destroys the main window, if there is one, and posts the quit notice.
void CloseMainWindow();

// Posted when the main window was destroyed.
void PostQuitNotice();

// Takes the quit notice if one is posted.
bool TakeQuitNotice();

}  // namespace bomp::frame
