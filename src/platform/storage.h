// Keeping written files beyond the process. On Linux a committed file is on
// disk already; the web page holds its files in memory and copies them to the
// browser's storage here (in one transaction: a copy that fails leaves the
// stored files as they were).
#pragma once

namespace bomp::platform {

#if BOMP_HAVE_WEB
void PersistStorage();
#else
inline void PersistStorage() {}
#endif

}  // namespace bomp::platform
