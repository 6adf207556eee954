// Opening sequential files on a POSIX file system: names that Windows keeps
// for devices, a file the user may not read or write, a folder the user may
// not write.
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

class PosixFilesTest : public test::FileTest {};

// Windows takes LPT1-9 and COM1-9 for its devices, and a colon in a name for a stream.
TEST_F(PosixFilesTest, NamesNearDevicesAreFiles) {
  for (const char* name : {"LPT4:", "COM5:", "KYBD", "xKYBD:"}) {
    EXPECT_EQ(RaisedBy([&] { Open(name, kSequentialOutput); CloseFile({1}); }), std::nullopt) << name;
    EXPECT_EQ(Get(name), "\x1a") << name;
  }
}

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

TEST_F(PosixFilesTest, AFileThatCannotBeReadOrWritten) {
  std::filesystem::permissions(dir_, std::filesystem::perms::all);
  Put("score", "1,2,3\r\n");
  chmod("score", 0);
  EXPECT_EQ(OpenedWithoutPermission("score", kSequentialInput), (Raised{75, 0x2008}));
  EXPECT_EQ(OpenedWithoutPermission("score", kSequentialOutput), (Raised{75, 0x2008}));
  chmod("score", 0644);
  EXPECT_EQ(Get("score"), "1,2,3\r\n");
  EXPECT_TRUE(Others().empty());
}

TEST_F(PosixFilesTest, AFolderThatCannotBeWritten) {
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
