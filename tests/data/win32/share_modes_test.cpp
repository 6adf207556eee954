// The sequential files on Windows: the sharing of an open is a real share
// mode, so a writer lets others read and a reader that lets others write
// lets a writer in, as the advisory locks of the Linux build do; the
// replacement of the score file leaves the old file or the new one, never a
// part, and no temporary beside it; a file that another program holds open
// so that it cannot be replaced is written in place.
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

using ShareModesTest = test::ReplacementTest;

TEST_F(ShareModesTest, SharingIsARealShareMode) { ExpectSharingKept(); }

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
  // While the game writes, others may read the file, but not keep it from
  // being written.
  HANDLE other = CreateFileW(L"score", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
  other = CreateFileW(L"score", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  CloseHandle(other);
  CloseAllFiles();
  EXPECT_EQ(Get("score"), oldBytes_);
  EXPECT_TRUE(Others().empty()) << "the temporary file was removed";
}

TEST_F(ShareModesTest, AnotherProgramHoldingTheFileThroughAWrite) {
  struct Case {
    const char* what;
    DWORD access, share;
    std::optional<Raised> expected;
    bool holderReadsTheFile;  // what it reads through its handle is the file as it stands
  };
  constexpr DWORD kReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
  const Case cases[] = {
      // Held open without delete sharing, the file cannot be renamed over:
      // it is written in place, and its holder reads the new table.
      {"a reader letting others read and write", GENERIC_READ, kReadWrite, std::nullopt, true},
      // It may be replaced: the holder still reads the old file.
      {"a reader letting others read, write and delete", GENERIC_READ, kReadWrite | FILE_SHARE_DELETE,
       std::nullopt, false},
      {"a writer letting others read", GENERIC_WRITE, FILE_SHARE_READ, Raised{75, 0x2008}, false},
      {"a reader letting others only read", GENERIC_READ, FILE_SHARE_READ, Raised{75, 0x2008}, true},
  };
  for (const Case& c : cases) {
    Put("score", oldBytes_);
    HANDLE other = CreateFileW(L"score", c.access, c.share, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << c.what;
    EXPECT_EQ(RaisedBy([] { WriteTable(Single(0), Single(0), Single(0)); }), c.expected) << c.what;
    CloseAllFiles();
    std::string seen(200, '\0');
    DWORD got = 0;
    if (c.holderReadsTheFile) {
      ASSERT_TRUE(ReadFile(other, seen.data(), static_cast<DWORD>(seen.size()), &got, nullptr));
      seen.resize(got);
    }
    CloseHandle(other);
    const std::string table = c.expected ? oldBytes_ : TableBytes(0, 0, 0);
    EXPECT_EQ(Get("score"), table) << c.what;
    if (c.holderReadsTheFile) {
      EXPECT_EQ(seen, table) << c.what;
    }
    for (const std::string& left : Others()) ADD_FAILURE() << c.what << ": left " << left;
    std::filesystem::remove("score");
  }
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
