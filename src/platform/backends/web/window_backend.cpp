// The page's window: the web backend's canvas.
#include "platform/window_backend.h"

#include <cstdlib>

#include "platform/backends/web/web_platform.h"

namespace bomp::platform {

void PrepareProcess() {}

std::unique_ptr<Platform> MakeWindowPlatform(int&, char**, WindowOptions) { return MakeWebPlatform(); }

// The page shows its fault box itself, from what the module told it.
int ShowFaultBoxProcess(const char*, const std::string&, const std::string&) { return 1; }

// The page's run may have handed control back to the browser on the way: its
// end is told through exit, not through a return to the caller.
int EndProgram(int code) { std::exit(code); }

}  // namespace bomp::platform
