// The INI settings files of the run-time.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/settings.h"
#include "support/test_support.h"

namespace bomp::test {
namespace {

using platform::ReadSetting;
using platform::WriteSettings;

class SettingsTest : public ::testing::Test {
 protected:
  // SetUp does not create a/b, so the first write to path_ has to make both directories.
  void SetUp() override { dir_ = MakeTempDir(); path_ = dir_ + "/a/b/runtime.ini"; }
  void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0); }
  // Reads the raw bytes, so that tests can check the exact layout and line ends on disk.
  std::string Contents() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_, path_;
};

TEST_F(SettingsTest, WritesReadsAndKeepsOtherGroupsAndKeys) {
  ASSERT_TRUE(WriteSettings(path_, "Environment", {{"ErrorTextDirectory", "/opt/x"}}));
  ASSERT_TRUE(WriteSettings(path_, "LastError", {{"CODE", "5"}, {"LINE", "70"}}));
  // The second write to the group changes CODE in place, leaves LINE alone and adds APIERR at the
  // group's end.
  ASSERT_TRUE(WriteSettings(path_, "LastError", {{"CODE", "1000"}, {"APIERR", "2"}}));
  EXPECT_EQ(Contents(),
            "[Environment]\nErrorTextDirectory=/opt/x\n"
            "[LastError]\nCODE=1000\nLINE=70\nAPIERR=2\n");
  EXPECT_EQ(ReadSetting(path_, "LastError", "CODE"), "1000");
  EXPECT_EQ(ReadSetting(path_, "Environment", "ErrorTextDirectory"), "/opt/x");
  // CODE exists, but in LastError: a key is looked up in its own group only. A missing file
  // likewise gives no value rather than an error.
  EXPECT_FALSE(ReadSetting(path_, "Environment", "CODE"));
  EXPECT_FALSE(ReadSetting(dir_ + "/missing.ini", "LastError", "CODE"));
}

TEST_F(SettingsTest, ValuesWithLineBreaksAndBackslashesComeBackUnchanged) {
  // The value has everything that could upset a line-based file: a backslash, a CR LF pair, a
  // second equals sign and UTF-8 text. On disk the first two are escaped, so the entry stays on
  // one line, and the first equals sign ends the key.
  const std::string value = "a\\b\r\nc=d ぽ";
  ASSERT_TRUE(WriteSettings(path_, "G", {{"K", value}}));
  EXPECT_EQ(ReadSetting(path_, "G", "K"), value);
  EXPECT_EQ(Contents(), "[G]\nK=a\\\\b\\r\\nc=d ぽ\n");
}

TEST_F(SettingsTest, ABrokenFileIsReadWithoutTroubleAndRepairedByTheNextWrite) {
  ASSERT_TRUE(WriteSettings(path_, "G", {{"K", "1"}}));
  {
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    // The appended text reopens group G and stops in the middle of an entry, with no equals sign
    // and no line end. The earlier K=1 must still be found, and after the next write the new value
    // must be the one read.
    out << "garbage line\n[unclosed\n=novalue\n\x01\x02\xff\r\n[G]\nK";  // cut off
  }
  EXPECT_EQ(ReadSetting(path_, "G", "K"), "1");
  ASSERT_TRUE(WriteSettings(path_, "G", {{"K", "2"}}));
  EXPECT_EQ(ReadSetting(path_, "G", "K"), "2");
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenIsLeftAsItWas) {
  ASSERT_TRUE(WriteSettings(path_, "G", {{"K", "1"}}));
  // Only the directory loses its write permission, so the refusal relies on WriteSettings having
  // to create or rename an entry there instead of rewriting the file in place. The mode is put
  // back below, as TearDown could not otherwise delete the contents.
  ASSERT_EQ(::chmod((dir_ + "/a/b").c_str(), 0500), 0);
  bool root = ::geteuid() == 0;  // root writes anyway
  // For root the write succeeds and the new value is read back; for anyone else it fails and the
  // old one remains.
  EXPECT_EQ(WriteSettings(path_, "G", {{"K", "2"}}), root);
  EXPECT_EQ(ReadSetting(path_, "G", "K"), root ? "2" : "1");
  ::chmod((dir_ + "/a/b").c_str(), 0700);
  // A directory where the file should be is left alone.
  ASSERT_EQ(::mkdir((dir_ + "/d.ini").c_str(), 0700), 0);
  EXPECT_FALSE(WriteSettings(dir_ + "/d.ini", "G", {{"K", "3"}}));
  // A plain file where the directory should be cannot be written by anybody.
  EXPECT_FALSE(WriteSettings(path_ + "/x.ini", "G", {{"K", "3"}}));
  EXPECT_FALSE(WriteSettings("", "G", {{"K", "3"}}));
}

// The environment belongs to the whole process, so the order matters: the variables are set,
// checked, then unset to reach the defaults under HOME and /etc/xdg.
TEST(SettingsPaths, FollowTheXdgVariables) {
  setenv("XDG_CONFIG_HOME", "/tmp/home-config", 1);
  setenv("XDG_CONFIG_DIRS", "/tmp/etc1:/tmp/etc2", 1);
  EXPECT_EQ(platform::UserSettingsPath(), "/tmp/home-config/bomp/runtime.ini");
  EXPECT_EQ(platform::MachineSettingsPath(), "/tmp/etc1/bomp/runtime.ini");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_CONFIG_DIRS");
  setenv("HOME", "/tmp/someone", 1);
  EXPECT_EQ(platform::UserSettingsPath(), "/tmp/someone/.config/bomp/runtime.ini");
  EXPECT_EQ(platform::MachineSettingsPath(), "/etc/xdg/bomp/runtime.ini");
}

// The machine-wide file is the first one there is along XDG_CONFIG_DIRS, as
// with a session's "/etc/xdg/xdg-SESSION:/etc/xdg" and the file in /etc/xdg.
TEST_F(SettingsTest, MachineSettingsAreTheFirstFileAlongTheDirectories) {
  const std::string session = dir_ + "/session", installed = dir_ + "/installed";
  // The double colon leaves an empty element in the list, which has to be skipped on the way to
  // the second directory.
  setenv("XDG_CONFIG_DIRS", (session + "::" + installed).c_str(), 1);
  // With no file in either place, the path in the first directory is the answer.
  EXPECT_EQ(platform::MachineSettingsPath(), session + "/bomp/runtime.ini");
  ASSERT_TRUE(WriteSettings(installed + "/bomp/runtime.ini", "Environment", {{"ErrorTextDirectory", "/x"}}));
  EXPECT_EQ(platform::MachineSettingsPath(), installed + "/bomp/runtime.ini");
  // Once both files exist the earlier directory wins, although its file was written later.
  ASSERT_TRUE(WriteSettings(session + "/bomp/runtime.ini", "Environment", {{"ErrorTextDirectory", "/y"}}));
  EXPECT_EQ(platform::MachineSettingsPath(), session + "/bomp/runtime.ini");
  // A list of nothing but empty elements counts as if the variable were unset.
  setenv("XDG_CONFIG_DIRS", ":", 1);
  EXPECT_EQ(platform::MachineSettingsPath(), "/etc/xdg/bomp/runtime.ini");
  unsetenv("XDG_CONFIG_DIRS");
}

}  // namespace
}  // namespace bomp::test
