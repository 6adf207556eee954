// Stand-in for the frame's key message handlers until the frame provides them.
#include "frame/key_messages.h"

namespace bomp::frame {

void OnKeyDown(screen::WindowData&, int) {}
void OnKeyUp(screen::WindowData&, int) {}
void OnChar(screen::WindowData&, int) {}

}  // namespace bomp::frame
