// The error record when the settings are INI files that cannot be written.
#include <gtest/gtest.h>

#include <fstream>

#include "frame/errors_fixture.h"

namespace bomp::test {
namespace {

TEST_F(ErrorsTest, ASettingsFileThatCannotBeWrittenOnlyLeavesTheRecordOut) {
  // A file where the settings directory should be.
  std::ofstream(SettingsDir()) << "not a directory";
  QueueLater(Char(' '));
  RaiseInStatement70(5, 0x8E01);
  ExpectReportOf5AndPrompt();
  EXPECT_EQ(RecordValue("CODE"), "<none>");
}

}  // namespace
}  // namespace bomp::test
