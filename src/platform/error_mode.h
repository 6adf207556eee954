// The process's error mode. Windows shows boxes of its own when a drive is
// not ready or a file cannot be opened (a missing drive, a failing removable
// medium); with this mode set it shows none, the call fails and the
// run-time's report tells of it. Other systems show no such boxes.
#pragma once

namespace bomp::platform {

#if defined(_WIN32)
void SetProcessErrorMode();
#else
inline void SetProcessErrorMode() {}
#endif

}  // namespace bomp::platform
