#include "support/test_support.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace bomp::test {

std::string MakeTempDir() {
  std::string pattern = "/tmp/bomp-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace bomp::test
