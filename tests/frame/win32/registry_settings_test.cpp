// The settings on Windows are registry keys: the error record under
// ...\LastError with texts as REG_SZ and numbers as REG_DWORD, read back as
// they were written, Japanese texts included.
#include <gtest/gtest.h>

#include <string>

#include "frame/error_record.h"
#include "platform/settings.h"
#include "support/test_support.h"

// After the headers above: the system's CreateWindow macro would rename theirs.
#include <windows.h>

namespace bomp::frame {
namespace {

// Values go into the registry through the platform's settings calls and are read back, first in a
// group of the test's own and then as the error record. The record's value types are asked from
// Windows directly, since ReadSetting returns text for numbers too. SetUp points the settings at a
// scratch place and keeps the resulting key, which TearDown deletes with everything below it.
class RegistrySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = test::MakeTempDir();
    // Must come before UserSettingsPath, which would otherwise give the key of the real settings,
    // and TearDown would delete that.
    test::UseScratchSettings(dir, dir + "/machine");
    key_ = platform::UserSettingsPath();
  }
  void TearDown() override {
    const std::string prefix = "HKEY_CURRENT_USER\\";
    // Windows takes the root as a handle, so the root's name is cut from the path. key_ has to
    // begin with that name for the cut to be right.
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.substr(prefix.size()).c_str());
  }
  // The type of a value of the record, or 0 when it is missing.
  DWORD TypeOf(const char* name) const {
    const std::string prefix = "HKEY_CURRENT_USER\\";
    const std::string subkey = key_.substr(prefix.size()) + "\\" + kErrorRecordGroup;
    DWORD type = 0;
    // No buffer is passed, as only the type is wanted. RRF_NOEXPAND keeps an expandable string
    // from being reported as a plain one.
    if (RegGetValueA(HKEY_CURRENT_USER, subkey.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                     nullptr, nullptr) != ERROR_SUCCESS) {
      // 0 is neither REG_SZ (1) nor REG_DWORD (4), so a missing value fails both comparisons.
      return 0;
    }
    return type;
  }
  std::string key_;
};

TEST_F(RegistrySettingsTest, ValuesReadBackAsWritten) {
  struct Case {
    const char* what;
    platform::SettingValue value;
    std::string expected;
  };
  // The flag in each value marks a number. 4294967295 is 2^32 - 1, the most a DWORD holds, and
  // would come back as -1 if it were treated as signed.
  const Case cases[] = {
      {"text", {"ErrorTextDirectory", "C:\\Programs\\BOMP", false}, "C:\\Programs\\BOMP"},
      {"Japanese text", {"MODE", "独立型", false}, "独立型"},
      {"number", {"CODE", "1000", true}, "1000"},
      {"largest number", {"APIERR", "4294967295", true}, "4294967295"},
      {"empty text", {"K", "", false}, ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::WriteSettings(key_, "G", {c.value})) << c.what;
    EXPECT_EQ(platform::ReadSetting(key_, "G", c.value.key), c.expected) << c.what;
  }
  // A missing value gives nullopt, which differs from the empty text stored above.
  EXPECT_EQ(platform::ReadSetting(key_, "G", "missing"), std::nullopt);
  EXPECT_EQ(platform::ReadSetting(key_, "missing group", "K"), std::nullopt);
  // A path whose root is unknown, or that has none, is refused.
  EXPECT_FALSE(platform::WriteSettings("HKEY_NOWHERE\\Software\\BOMP", "G", {{"K", "1"}}));
  EXPECT_FALSE(platform::WriteSettings("", "G", {{"K", "1"}}));
}

TEST_F(RegistrySettingsTest, TheErrorRecordKeepsTextsAsStringsAndNumbersAsDwords) {
  ASSERT_TRUE(WriteErrorRecord("ぽにらて", 53, 113, 0x2005, "2026/12/18 12:34:56"));
  // Adds APIERR to the record just written. The other values must survive it.
  RecordApiError(2);
  for (const char* text : {"MODL", "TIME", "MODE", "RTL"}) {
    EXPECT_EQ(TypeOf(text), static_cast<DWORD>(REG_SZ)) << text;
  }
  for (const char* number : {"LINE", "CODE", "FUNC", "INFO", "APIERR"}) {
    EXPECT_EQ(TypeOf(number), static_cast<DWORD>(REG_DWORD)) << number;
  }
  EXPECT_EQ(platform::ReadSetting(key_, kErrorRecordGroup, "MODL"), "ぽにらて");
  EXPECT_EQ(platform::ReadSetting(key_, kErrorRecordGroup, "LINE"), "113");
  // 0x2005 is stored as two numbers: the high byte 0x20 gives FUNC 32, the low byte 0x05 gives
  // INFO 5.
  EXPECT_EQ(platform::ReadSetting(key_, kErrorRecordGroup, "FUNC"), "32");
  EXPECT_EQ(platform::ReadSetting(key_, kErrorRecordGroup, "INFO"), "5");
  EXPECT_EQ(platform::ReadSetting(key_, kErrorRecordGroup, "APIERR"), "2");
}

}  // namespace
}  // namespace bomp::frame
