// The end of the process when the display goes away.
//
// The toolkit ends the process with exit(1) from inside its event
// processing when the display connection breaks (the X server went away).
// The static objects would then be destroyed while the application object,
// the window and the toolkit's event reader thread still live, in an order
// nobody chose. With the guard, such an exit ends the process at once
// instead, with the same exit code and a message; every other exit is left
// alone.
#pragma once

namespace bomp::platform {

// Registers the guard (once; later calls do nothing). Called after the
// toolkit has made its objects for the display, so that the guard runs
// before their destructors.
void GuardLostDisplay();

// Held around every call into the toolkit's event processing.
class InToolkitEvents {
 public:
  InToolkitEvents();
  ~InToolkitEvents();
  InToolkitEvents(const InToolkitEvents&) = delete;
  InToolkitEvents& operator=(const InToolkitEvents&) = delete;
};

}  // namespace bomp::platform
