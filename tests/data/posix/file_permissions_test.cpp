// Opening the score file with the permission bits of a POSIX file system:
// a file the user may not read or write, a folder the user may not write.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "data/file_fixture.h"
#include "data/raised.h"

namespace bomp::data {
namespace {

using test::Raised;
using test::RaisedBy;

class FilePermissionsTest : public test::FileTest {};

// The error that opening `name` raises for a user who is not the owner and
// has no permission bits (a child process gives up root first when it has it).
std::optional<Raised> OpenedWithoutPermission(const std::string& name, std::int32_t mode) {
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(200);
    auto raised = RaisedBy([&] { test::FileTest::Open(name, mode); });
    _exit(raised ? (raised->number == 75 && raised->detail == 0x2008 ? 75 : 201) : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 0) return std::nullopt;
  if (WEXITSTATUS(status) == 75) return Raised{75, 0x2008};
  return Raised{static_cast<std::int16_t>(-WEXITSTATUS(status)), 0};
}

TEST_F(FilePermissionsTest, AFileThatCannotBeReadOrWritten) {
  std::filesystem::permissions(dir_, std::filesystem::perms::all);
  Put("score", "1,2,3\r\n");
  chmod("score", 0);
  EXPECT_EQ(OpenedWithoutPermission("score", kSequentialInput), (Raised{75, 0x2008}));
  EXPECT_EQ(OpenedWithoutPermission("score", kSequentialOutput), (Raised{75, 0x2008}));
  chmod("score", 0644);
  EXPECT_EQ(Get("score"), "1,2,3\r\n");
  EXPECT_TRUE(Others().empty());
}

TEST_F(FilePermissionsTest, AFolderThatCannotBeWritten) {
  std::filesystem::permissions(dir_, std::filesystem::perms::all);
  Put("score", "1,2,3\r\n");
  chmod("score", 0666);
  chmod(dir_.c_str(), 0555);
  // No replacement can be made beside it, but the file itself may be written.
  EXPECT_EQ(OpenedWithoutPermission("score", kSequentialOutput), std::nullopt);
  chmod(dir_.c_str(), 0755);
  EXPECT_EQ(Get("score"), "1,2,3\r\n") << "opening alone changes nothing";
}

}  // namespace
}  // namespace bomp::data
