// An input script that names a directory is refused with the system's reason.
#include "platform/replay/input_script.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace bomp::platform {
namespace {

TEST(InputScript, LoadNamesADirectoryAsUnreadable) {
  InputScript script;
  InputScriptError error;
  const std::string dir = test::MakeTempDir();
  EXPECT_FALSE(LoadInputScript(dir, script, error));
  EXPECT_EQ(error.Message(), dir + ": cannot be read: Is a directory");
}

}  // namespace
}  // namespace bomp::platform
