#include "platform/backends/qt/lost_display.h"

#include <cstdio>
#include <cstdlib>

namespace bomp::platform {
namespace {

int g_depth = 0;  // calls into the toolkit's event processing now running

void EndAtLostDisplay() {
  if (g_depth == 0) return;  // an exit of the program's own
  std::fputs("bomp: the connection to the window system was lost\n", stderr);
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace

void GuardLostDisplay() {
  static const bool kRegistered = std::atexit(EndAtLostDisplay) == 0;
  (void)kRegistered;
}

InToolkitEvents::InToolkitEvents() { ++g_depth; }
InToolkitEvents::~InToolkitEvents() { --g_depth; }

}  // namespace bomp::platform
