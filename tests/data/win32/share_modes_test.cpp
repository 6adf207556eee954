// The sequential files on Windows: the sharing of an open is a real share
// mode, so a writer lets nobody in and a reader that lets others write still
// keeps a writer out; the replacement of the score file leaves the old file
// or the new one, never a part, and no temporary beside it.
#include <windows.h>

#include <optional>
#include <string>

#include "data/file_fixture.h"
#include "data/raised.h"
#include "platform/files.h"

namespace bomp::data {
namespace {

using test::Raised;
using test::RaisedBy;

class ShareModesTest : public test::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    Put("score", oldBytes_);
  }
  const std::string oldBytes_ = TableBytes(1488, 744, 0);
};

TEST_F(ShareModesTest, SharingIsARealShareMode) {
  struct Case {
    const char* what;
    std::int32_t firstMode, firstSharing, secondMode, secondSharing;
    std::optional<Raised> expected;
  };
  const std::optional<Raised> refused = Raised{75, 0x2008};
  const Case cases[] = {
      {"reader letting others read, then a writer", kSequentialInput, 1, kSequentialOutput, 1, refused},
      {"reader letting nobody in, then a reader", kSequentialInput, 4, kSequentialInput, 1, refused},
      {"reader letting others read, then a reader", kSequentialInput, 1, kSequentialInput, 1, std::nullopt},
      {"reader letting others write, then a reader", kSequentialInput, 3, kSequentialInput, 3, std::nullopt},
      // The writer lets nobody in: it is kept out while anybody reads.
      {"reader letting others write, then a writer", kSequentialInput, 3, kSequentialOutput, 1, refused},
      {"writer, then a reader letting others read", kSequentialOutput, 1, kSequentialInput, 1, refused},
      {"writer, then a writer", kSequentialOutput, 1, kSequentialOutput, 4, refused},
      {"writer, then a reader letting others write", kSequentialOutput, 1, kSequentialInput, 3, refused},
  };
  for (const Case& c : cases) {
    Open("score", c.firstMode, c.firstSharing, 1);
    EXPECT_EQ(RaisedBy([&] { Open("score", c.secondMode, c.secondSharing, 2); }), c.expected) << c.what;
    CloseAllFiles();
    EXPECT_EQ(Get("score"), oldBytes_) << c.what;
    EXPECT_TRUE(Others().empty()) << c.what;
  }
}

TEST_F(ShareModesTest, AnotherProgramsOpenWithoutSharingKeepsTheGameOut) {
  HANDLE other = CreateFileW(L"score", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RaisedBy([] { Open("score", kSequentialInput, 3, 1); }), (Raised{75, 0x2008}));
  EXPECT_EQ(RaisedBy([] { Open("score", kSequentialOutput, 1, 2); }), (Raised{75, 0x2008}));
  CloseHandle(other);
  CloseAllFiles();
  EXPECT_EQ(Get("score"), oldBytes_);
  EXPECT_TRUE(Others().empty());
}

TEST_F(ShareModesTest, TheTableReplacesTheFileWhole) {
  WriteTable(Single(0), Single(0), Single(0));
  EXPECT_EQ(Get("score"), TableBytes(0, 0, 0));
  EXPECT_TRUE(Others().empty()) << "no temporary is left";
  WriteTable(Single(1488), Single(744), Single(0));
  EXPECT_EQ(Get("score"), oldBytes_);
}

TEST_F(ShareModesTest, AnAbandonedWriteLeavesTheOldFile) {
  Open("score", kSequentialOutput, 1);
  SelectOutputFile(1);
  for (int i = 0; i < 3; ++i) WriteFileItem(Single(9), false);
  // While the game writes, nobody else opens the file.
  HANDLE other = CreateFileW(L"score", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
  CloseAllFiles();
  EXPECT_EQ(Get("score"), oldBytes_);
  EXPECT_TRUE(Others().empty()) << "the temporary file was removed";
}

TEST_F(ShareModesTest, TheNextWriteRemovesTheTemporariesOfDeadWritersOnly) {
  // A process number no process has (Windows numbers are multiples of four).
  const std::string dead = ".score.writing-4294967291-1.tmp";
  const std::string other = ".other.writing-4294967291-1.tmp";
  Put(dead, "half");
  Put(other, "half");
  WriteTable(Single(0), Single(0), Single(0));
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(other)) << "another file's temporary stays";
}

TEST_F(ShareModesTest, ACreationLeavesAFileThatIsThereOrAppearsMeanwhile) {
  platform::Replacement creation;
  EXPECT_EQ(platform::BeginCreation("score", creation), platform::system_code::kFileExists);
  EXPECT_EQ(Get("score"), oldBytes_);

  ASSERT_EQ(platform::BeginCreation("new", creation), platform::system_code::kNone);
  ASSERT_EQ(platform::WriteOnce(creation, "mine", 4), platform::system_code::kNone);
  Put("new", "theirs");  // another program made the file meanwhile
  EXPECT_EQ(platform::CommitReplacement(creation), platform::system_code::kNone);
  EXPECT_EQ(Get("new"), "theirs");
  EXPECT_EQ(Others("new"), std::vector<std::string>{"score"}) << "no temporary is left";

  ASSERT_EQ(platform::BeginCreation("fresh", creation), platform::system_code::kNone);
  ASSERT_EQ(platform::WriteOnce(creation, "mine", 4), platform::system_code::kNone);
  EXPECT_EQ(platform::CommitReplacement(creation), platform::system_code::kNone);
  EXPECT_EQ(Get("fresh"), "mine");
}

}  // namespace
}  // namespace bomp::data
