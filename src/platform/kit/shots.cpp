/*
 * Saves a picture by trying four-digit names upward from the caller's counter, so files already
 * there are skipped.
 */
#include "platform/kit/shots.h"

#include <cstdio>

#include "platform/files.h"

namespace bomp::platform {

std::string SaveNumberedShot(const Image& shot, int& lastNumber) {
  for (int n = lastNumber + 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "bomp-%04d.png", n);
    if (EntryExists(name)) continue;
    // The counter moves on before the write, so after a failed save the next call starts at the
    // following number.
    lastNumber = n;
    if (!SavePng(shot, name)) {
      std::fprintf(stderr, "bomp: %s: the shot cannot be written\n", name);
      return {};
    }
    std::string where;
    if (FullPath(name, where) != system_code::kNone) where = name;
    std::fprintf(stderr, "bomp: shot saved: %s\n", where.c_str());
    return name;
  }
  std::fputs("bomp: no free name bomp-0001.png .. bomp-9999.png for the shot\n", stderr);
  return {};
}

}  // namespace bomp::platform
