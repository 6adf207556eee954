#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace bomp::test {

std::string MakeTempDir() {
  std::string pattern = "/tmp/bomp-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

namespace {

// Every test program starts with a headless platform (no input) as the host,
// so that an error raised outside a fixture of its own still has a platform to
// report to, and with per-user settings in a scratch directory, so that tests
// never write into the real user's configuration.
class HostEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", MakeTempDir().c_str(), 1);
    platform_ = platform::MakeHeadlessPlatform(platform::InputScript{});
    platform::SetHost(platform_.get());
  }
  void TearDown() override { platform::SetHost(nullptr); }

 private:
  std::unique_ptr<platform::HeadlessPlatform> platform_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

}  // namespace
}  // namespace bomp::test
