// First form of the error path: a one-line report on standard error, then the
// end of the run.
#include "frame/errors.h"

#include <cstdio>

#include "frame/run.h"

namespace bomp::frame {
namespace {
std::optional<RaisedError> g_lastError;
bool g_ending = false;
}  // namespace

void RaiseRuntimeError(std::int16_t number, std::uint32_t detail) {
  if (g_ending || number == 0) return;
  g_ending = true;
  g_lastError = RaisedError{number, detail, 0};
  std::fprintf(stderr, "run-time error %d (detail 0x%X)\n", number, detail);
  EndRun();
}

std::optional<RaisedError> LastRaisedError() { return g_lastError; }

void ResetErrorStateForTests() {
  g_lastError.reset();
  g_ending = false;
}

}  // namespace bomp::frame
