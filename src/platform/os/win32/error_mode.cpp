#include "platform/error_mode.h"

#include <windows.h>

namespace bomp::platform {

// SEM_NOGPFAULTERRORBOX stays off: after the fault box of the unhandled-
// exception filter a processor fault takes the system's default course, which
// that flag would cut short.
void SetProcessErrorMode() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

}  // namespace bomp::platform
