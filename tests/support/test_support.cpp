#include "support/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/backends/headless/headless_platform.h"
#include "platform/platform.h"

namespace bomp::test {

#ifdef _WIN32
std::string MakeTempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("bomp-test-" + std::to_string(random()) + "-" +
                                 std::to_string(counter++));
    if (std::filesystem::create_directory(dir)) return dir.generic_string();
  }
  throw std::runtime_error("no temporary directory");
}

void SetEnv(const char* name, const std::string& value) { _putenv_s(name, value.c_str()); }
void UnsetEnv(const char* name) { _putenv_s(name, ""); }

void UseScratchSettings(const std::string& userDir, const std::string& machineDir) {
  // A subkey named after the directory, so that each test has its own.
  auto key = [](std::string dir) {
    for (char& c : dir) {
      if (c == '/' || c == ':' || c == '\\') c = '_';
    }
    return "HKEY_CURRENT_USER\\Software\\BOMP-tests\\" + dir;
  };
  SetEnv("BOMP_USER_SETTINGS_KEY", key(userDir));
  SetEnv("BOMP_MACHINE_SETTINGS_KEY", key(machineDir));
}
#else
std::string MakeTempDir() {
  std::string pattern = "/tmp/bomp-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void SetEnv(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
void UnsetEnv(const char* name) { unsetenv(name); }

void UseScratchSettings(const std::string& userDir, const std::string& machineDir) {
  SetEnv("XDG_CONFIG_HOME", userDir);
  SetEnv("XDG_CONFIG_DIRS", machineDir);
}
#endif

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

namespace {

// Every test program starts with a headless platform (no input) as the host,
// so that an error raised outside a fixture of its own still has a platform to
// report to, and with per-user settings in a scratch directory, so that tests
// never write into the real user's configuration.
class HostEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string dir = MakeTempDir();
    UseScratchSettings(dir, dir + "/machine");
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
