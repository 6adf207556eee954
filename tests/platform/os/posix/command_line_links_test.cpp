// A recording never replaces its own input script, whatever the names: the
// same file through a symbolic link, a hard link or another spelling of its
// path is refused.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_support.h"

namespace bomp::platform {
namespace {

TEST(CommandLine, RecordingOverTheInputScriptIsRefusedByFileNotSpelling) {
  const std::string dir = test::MakeTempDir();
  const std::string script = dir + "/k.txt";
  std::ofstream(script) << "at 0 close\n";
  std::filesystem::create_symlink(script, dir + "/link.txt");
  std::filesystem::create_hard_link(script, dir + "/hard.txt");
  std::filesystem::create_directory(dir + "/sub");
  const std::string other = dir + "/other.txt";
  std::ofstream(other) << "at 0 close\n";
  const struct {
    std::string record;
    bool refused;
  } cases[] = {
      {dir + "/./k.txt", true},    {dir + "/sub/../k.txt", true}, {dir + "//k.txt", true},
      {dir + "/link.txt", true},   {dir + "/hard.txt", true},     {other, false},
      {dir + "/new.txt", false},
  };
  for (const auto& c : cases) {
    const char* args[] = {"bomp", "--headless", "--input", script.c_str(), "--record", c.record.c_str()};
    CommandLine options;
    std::string error;
    EXPECT_EQ(ParseCommandLine(6, args, options, error), !c.refused) << c.record;
    if (c.refused) {
      EXPECT_EQ(error, "--record and --input name the same file") << c.record;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bomp::platform
