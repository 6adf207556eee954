/*
 * Measures the time to the first frame and the cost of runs of pauses, using the system clocks and
 * /proc. NotePause counts into g_run and stamps the clocks at the first pause; NoteWait prints the
 * run and clears it, so the next pause starts a new one. With timing off, the Note functions
 * return without changing this state. It has no lock, so the calls belong on one thread.
 */
#include "platform/qt/desktop_timing.h"

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace bomp::platform {
namespace {

std::int64_t ClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Milliseconds since the process started (to the kernel's clock tick).
std::int64_t SinceProcessStartMs() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The second field is the program name in parentheses, which may itself hold spaces or ')', so
  // counting starts after the last ')'.
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Field 3 (state) comes first here; the start time is field 22.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  long long ticks = 0;
  if (!(fields >> ticks)) return -1;
  long hz = sysconf(_SC_CLK_TCK);
  // The start time counts ticks since boot, hence the boot clock: at 100 ticks a second, 12345
  // ticks are 123450 ms.
  return ClockMs(CLOCK_BOOTTIME) - ticks * 1000 / (hz > 0 ? hz : 100);
}

struct PauseRun {
  int count = 0;
  std::int64_t startMs = 0;
  std::int64_t startCpuMs = 0;
};

PauseRun g_run;
bool g_firstFrameSeen = false;

}  // namespace

bool TimingEnabled() {
  // Read once, at the first call; later changes to the environment have no effect.
  static const bool enabled = [] {
    const char* value = std::getenv("BOMP_TIMING");
    return value && std::strcmp(value, "1") == 0;
  }();
  return enabled;
}

void NoteFirstFrame() {
  if (g_firstFrameSeen || !TimingEnabled()) return;
  g_firstFrameSeen = true;
  std::fprintf(stderr, "bomp-timing: first-frame %lld ms after start (epoch-ms %lld)\n",
               static_cast<long long>(SinceProcessStartMs()),
               static_cast<long long>(ClockMs(CLOCK_REALTIME)));
}

void NotePause() {
  if (!TimingEnabled()) return;
  if (g_run.count++ == 0) {
    g_run.startMs = ClockMs(CLOCK_MONOTONIC);
    g_run.startCpuMs = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
  }
}

void NoteWait() {
  if (!TimingEnabled()) return;
  if (g_run.count > 1) {
    std::fprintf(stderr, "bomp-timing: pauses %d in %lld ms, cpu %lld ms (epoch-ms %lld)\n",
                 g_run.count, static_cast<long long>(ClockMs(CLOCK_MONOTONIC) - g_run.startMs),
                 static_cast<long long>(ClockMs(CLOCK_PROCESS_CPUTIME_ID) - g_run.startCpuMs),
                 static_cast<long long>(ClockMs(CLOCK_REALTIME)));
  }
  g_run = PauseRun{};
}

}  // namespace bomp::platform
