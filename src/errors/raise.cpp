/*
 * Keeps one process-wide reporter, replaced whole by each install, and passes raised errors on to
 * its function.
 */
#include "errors/raise.h"

#include <cstdio>
#include <cstdlib>

namespace bomp::errors {
namespace {
Reporter g_reporter;
}

void InstallReporter(const Reporter& reporter) { g_reporter = reporter; }

const Reporter& InstalledReporter() { return g_reporter; }

void RaiseRuntimeError(std::int16_t number, std::uint32_t detail) {
  if (!g_reporter.raise) {
    // Decided here only without a reporter; an installed one is handed number 0 too.
    if (number == kNoError) return;
    std::fprintf(stderr, "run-time error %d (detail 0x%X) with no reporter installed\n", number,
                 static_cast<unsigned>(detail));
    std::abort();
  }
  g_reporter.raise(number, detail);
}

}  // namespace bomp::errors
