// Output replaces a file whole or not at all: an abandoned writer leaves the
// previous file exactly as it was. The replacement on POSIX file systems
// (locks, modes, owners, links, killed writers, temporaries) is in
// posix/file_replacement_test.cpp.
#include <string>

#include "file_fixture.h"
#include "raised.h"

namespace bomp::data {
namespace {

using test::Raised;
using test::RaisedBy;
using test::ReplacementTest;

TEST_F(ReplacementTest, TheEndSequenceAbandonsAnOpenOutputFile) {
  Open("score", kSequentialOutput, 1);
  SelectOutputFile(1);
  for (int i = 0; i < 3; ++i) WriteFileItem(Single(9), false);
  EXPECT_EQ(Get("score"), oldBytes_) << "nothing is written in place";
  // CloseAllFiles drops pending output; CloseFile({1}) here would have replaced the file.
  CloseAllFiles();
  EXPECT_EQ(Get("score"), oldBytes_);
  EXPECT_TRUE(Others().empty()) << "the temporary file was removed";
}

TEST_F(ReplacementTest, AnErrorDuringTheWriteLeavesTheOldFile) {
  EXPECT_EQ(RaisedBy([] {
              Open("score", kSequentialOutput, 1);
              SelectOutputFile(1);
              WriteFileItem(Single(5), true);
              SelectOutputFile(2);  // the run ends here with error 57
            }),
            (Raised{57, 0x6702}));
  CloseAllFiles();  // as the end sequence does
  EXPECT_EQ(Get("score"), oldBytes_);
  EXPECT_TRUE(Others().empty());
}

TEST_F(ReplacementTest, ReadersSeeTheOldFileUntilTheClose) {
  Open("score", kSequentialOutput, 1, 1);
  SelectOutputFile(1);
  WriteFileItem(Single(0), false);
  Single best1;
  // Sharing 3 admits the writer that already holds the file; with sharing 1 this open would be
  // refused with error 75.
  Open("score", kSequentialInput, 3, 2);
  SelectInputFile(2);
  InputFromFile({&best1});
  CloseFile({2});
  EXPECT_EQ(best1.Get(), 1488.0f);
  CloseFile({1});
  EXPECT_EQ(Get("score"), "0\r\n\x1a");
}

}  // namespace
}  // namespace bomp::data
