// What each event of the main window means: the frame takes the events in its
// waits and servicing and gives them to the key queue, the close and the
// screen's operations.
#pragma once

#include "platform/platform.h"
#include "screen/window_data.h"

namespace bomp::frame {

// Dispatches one event of `window`. After a Close the records are gone; the
// caller must not use `window` again.
void DispatchWindowEvent(screen::WindowData& window, const platform::Event& event);

}  // namespace bomp::frame
