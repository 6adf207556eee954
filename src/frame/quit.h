// The end of the main window as the frame sees it.
#pragma once

namespace bomp::frame {

// Posts the quit notice: the next window servicing takes it and ends the run.
void PostQuitNotice();

// The user asked to close the main window. The close is always granted: the
// window is destroyed, which posts the quit notice.
void OnCloseRequest();

}  // namespace bomp::frame
