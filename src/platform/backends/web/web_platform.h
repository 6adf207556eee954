// The web backend: the window is a canvas in the page, the events are the
// page's DOM events, and the script's waits and pauses hand control back to
// the browser (Asyncify) so that the page never freezes.
//
// The page's script (site/page.js) owns the DOM: it queues the events the
// backend takes in PollEvent and WaitEvent, paints the presented image at the
// browser's frame rate, shows message boxes as dialogs, plays the beep and
// keeps the files in the browser's storage. The backend, like the others,
// only reports: window-message meanings stay in the screen and the frame.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace bomp::platform {

std::unique_ptr<Platform> MakeWebPlatform();

}  // namespace bomp::platform
