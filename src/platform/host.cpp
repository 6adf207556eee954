/*
 * Keeps one unowned platform pointer for the whole program; SetHost must run before Host, which
 * aborts while it is null.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace bomp::platform {
namespace {
Platform* g_host = nullptr;
}

Platform& Host() {
  if (!g_host) {
    std::fputs("bomp: no platform installed\n", stderr);
    std::abort();
  }
  return *g_host;
}

void SetHost(Platform* platform) { g_host = platform; }

bool HaveHost() { return g_host != nullptr; }

}  // namespace bomp::platform
