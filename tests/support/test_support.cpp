#include "support/test_support.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace bomp::test {
namespace {

// Run-time errors raised by tests write the error record into the per-user
// settings; keep them away from the real ones.
const bool kScratchSettings = [] {
  setenv("XDG_CONFIG_HOME", "/tmp/bomp-test-settings", 1);
  return true;
}();

}  // namespace

std::string MakeTempDir() {
  std::string pattern = "/tmp/bomp-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace bomp::test
