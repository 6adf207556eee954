// Sequential files: the score file's bytes, reading fields, and the errors of
// opening, selecting, reading, writing and closing. Opening with the
// permission bits and the device names of POSIX is in posix/files_test.cpp.
#include <functional>

#include "file_fixture.h"
#include "raised.h"

namespace bomp::data {
namespace {

using test::Raised;
using test::RaisedBy;

// The class adds nothing to the shared fixture; it only gives these tests a suite name of their
// own to run and report under.
class ScoreFileTest : public test::FileTest {};

TEST_F(ScoreFileTest, WritesTheExampleTableAsExactly121Bytes) {
  // The three arguments form the first line, and each of the ten lines raises the first number by
  // 300, so the last starts with 1488 + 9 * 300 = 4188. A line is 10 characters plus CR and LF,
  // which makes 120 bytes, and the closing byte 26 makes 121.
  WriteTable(Single(1488), Single(744), Single(0));
  const std::string expected =
      "1488,744,0\r\n1788,744,0\r\n2088,744,0\r\n2388,744,0\r\n2688,744,0\r\n"
      "2988,744,0\r\n3288,744,0\r\n3588,744,0\r\n3888,744,0\r\n4188,744,0\r\n\x1a";
  EXPECT_EQ(expected.size(), 121u);
  EXPECT_EQ(Get("score"), expected);
  EXPECT_TRUE(Others().empty());
}

TEST_F(ScoreFileTest, WritesZerosAndNegativesWithoutBlanks) {
  WriteTable(Single(0), Single(0), Single(0));
  EXPECT_EQ(Get("score"), TableBytes(0, 0, 0));
  EXPECT_EQ(Get("score").substr(0, 14), "0,0,0\r\n300,0,0");
  // Numbers carry at most six significant digits, so 1234567 comes out as 1.23457E+06. The 21
  // bytes compared end with the first digit of the second line, the 2 of -7 + 300 = 293.
  WriteTable(Single(-7), Single(2.5f), Single(1234567));
  EXPECT_EQ(Get("score").substr(0, 21), "-7,2.5,1.23457E+06\r\n2");
}

TEST_F(ScoreFileTest, ReadsBackTheFirstLine) {
  WriteTable(Single(1488), Single(744), Single(0));
  Single best1, best2, best3;
  ReadTable(best1, best2, best3);
  EXPECT_EQ(best1.Get(), 1488.0f);
  EXPECT_EQ(best2.Get(), 744.0f);
  EXPECT_EQ(best3.Get(), 0.0f);
}

TEST_F(ScoreFileTest, HandWrittenTablesReadAlike) {
  // Every entry must read as 5, 6 and 7, whatever separates or surrounds the numbers. The literal
  // with zero bytes is split into pieces because "\05" would be read as one octal escape, and its
  // length of 8 is given because a plain C string would end at the first zero byte.
  const std::pair<const char*, std::string> cases[] = {
      {"plain line", "5,6,7\r\n\x1a"},
      {"no end-of-file mark", "5,6,7\r\n"},
      {"no line end", "5,6,7"},
      {"blanks around the numbers", "  5 ,  6,7  \r\n"},
      {"blanks between numbers", "5 6 7\r\n"},
      {"colons", "5:6:7\r\n"},
      {"CR without LF", "5,6,7\r8,9,10\r"},
      {"one number per line", "5\r\n6\r\n7\r\n"},
      {"text after a number", "5abc,6xyz,7\r\n"},
      {"zero bytes", std::string("\0" "5,\0" "6,7\0", 8)},
      {"hexadecimal and octal", "&H5,&o6,&h7\r\n"},
      {"exponents and points", "0.5E1,60e-1,.7D1\r\n"},
      {"more fields on the line", "5,6,7,8,9\r\n"},
      {"a byte 26 inside the file", "5,6,7\r\n\x1a\x1a\r\n"},
  };
  for (const auto& [what, bytes] : cases) {
    Put("score", bytes);
    Single best1, best2, best3;
    // Reading runs inside RaisedBy so that an unexpected error is reported with the name of its
    // case instead of passing for wrong values.
    EXPECT_EQ(RaisedBy([&] { ReadTable(best1, best2, best3); }), std::nullopt) << what;
    EXPECT_EQ(best1.Get(), 5.0f) << what;
    EXPECT_EQ(best2.Get(), 6.0f) << what;
    EXPECT_EQ(best3.Get(), 7.0f) << what;
    EXPECT_EQ(Get("score"), bytes) << what;
    // No error has ended the run here, so the files are closed explicitly before the next entry
    // replaces the score file.
    CloseAllFiles();
  }
}

TEST_F(ScoreFileTest, MalformedFilesRaiseTheirErrors) {
  std::string garbage;
  // The formula yields only the values 1 to 251, so the garbage holds no zero byte and is the same
  // on every run.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 251 + 1);
  // The formula would put 14 here. The byte 255 lies outside its range and cannot begin a number,
  // so the very first field fails.
  garbage[0] = '\xff';
  struct Case {
    const char* what;
    std::string bytes;
    Raised expected;
    int filled;  // variables stored before the error
  };
  // Error 54 stands for data that runs out and 58 for a field that is not a usable number.
  // Variables are stored one at a time: "1,,3" has already filled the first when the second field
  // fails.
  const Case cases[] = {
      {"empty file", "", {54, 0x4E03}, 0},
      {"only the end-of-file mark", "\x1a", {54, 0x4E03}, 0},
      {"two numbers and the mark", "5,6\r\n\x1a", {54, 0x4E03}, 2},
      {"two numbers, no line end", "5,6", {54, 0x4E03}, 2},
      {"a separator where a number should start", "1,,3\r\n", {58, 0x4E03}, 1},
      {"a leading separator", ",1,2\r\n", {58, 0x4E03}, 0},
      {"empty first line", "\r\n1,2,3\r\n", {58, 0x4E04}, 0},
      {"a quoted number", "\"7\",1,2\r\n", {58, 0x4E04}, 0},
      {"a quoted number with a comma inside", "\"7,8\",1,2\r\n", {58, 0x4E04}, 0},
      {"a word", "abc,1,2\r\n", {58, 0x4E04}, 0},
      {"a lone minus sign", "-,1,2\r\n", {58, 0x4E04}, 0},
      {"beyond the single range", "1E39,1,2\r\n", {58, 0x4E04}, 0},
      {"a double beyond the single range", "1D39,1,2\r\n", {58, 0x4E04}, 0},
      {"an exponent of 512", "1E512,1,2\r\n", {58, 0x4E04}, 0},
      {"a field longer than 32768 bytes", std::string(32769, '1') + ",1,2\r\n", {58, 0x4E04}, 0},
      {"a blank line of 40000 bytes", std::string(40000, ' ') + "\r\n", {58, 0x4E04}, 0},
      {"binary garbage", garbage, {58, 0x4E04}, 0},
      {"text without a line end", "score", {58, 0x4E04}, 0},
  };
  for (const Case& c : cases) {
    Put("score", c.bytes);
    // No entry contains the number -1, so a variable that still holds it was never stored. With
    // "5,6" the first two change and the third keeps -1, which matches a filled count of 2.
    Single best[3] = {Single(-1), Single(-1), Single(-1)};
    EXPECT_EQ(RaisedBy([&] { ReadTable(best[0], best[1], best[2]); }),
              std::optional<Raised>(c.expected))
        << c.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(best[i].Get() != -1.0f, i < c.filled) << c.what << ", variable " << i + 1;
    }
    EXPECT_EQ(Get("score"), c.bytes) << c.what << ": the file is unchanged";
    CloseAllFiles();
  }
}

TEST_F(ScoreFileTest, AFieldOfExactly32768BytesIsRead) {
  // The 32767 zeros and the 5 make a field of 32768 bytes whose value is still 5. One byte more
  // raises error 58, as the table of malformed files shows.
  Put("score", std::string(32767, '0') + "5,6,7\r\n");
  Single best1, best2, best3;
  EXPECT_EQ(RaisedBy([&] { ReadTable(best1, best2, best3); }), std::nullopt);
  EXPECT_EQ(best1.Get(), 5.0f);
  EXPECT_EQ(best3.Get(), 7.0f);
}

TEST_F(ScoreFileTest, FieldsStartWhereThePreviousStatementStopped) {
  Put("score", "1,2\r\n3 4\r\n");
  Open("score", kSequentialInput);
  SelectInputFile(1);
  Single a, b, c, d;
  // The position in the file carries over between statements, not just within one. This takes 1;
  // the next statement takes 2 from the rest of the line and goes on to 3 on the following line;
  // the last takes 4 after the blank.
  InputFromFile({&a});
  InputFromFile({&b, &c});
  InputFromFile({&d});
  EXPECT_EQ(std::vector<float>({a.Get(), b.Get(), c.Get(), d.Get()}),
            std::vector<float>({1, 2, 3, 4}));
  // All four numbers are used up, so a further read finds no data.
  EXPECT_EQ(RaisedBy([&] { InputFromFile({&a}); }), (Raised{54, 0x4E03}));
}

class OpenErrorsTest : public test::FileTest {};

TEST_F(OpenErrorsTest, ArgumentAndNameChecks) {
  Put("score", "1,2,3\r\n");
  struct Case {
    const char* what;
    std::function<void()> open;
    Raised expected;
  };
  auto open = [](std::string name, std::int32_t mode, std::int32_t sharing, std::int32_t number,
                 bool recordLength = false) {
    // The closure copies its arguments. It runs long after this call has returned, when a
    // reference to the name would dangle.
    return [=] {
      // OpenFile gets the name from the string stack, not as an argument, so it has to be placed
      // there first. The loop below checks that the stack is empty again even though the open
      // failed.
      PlaceStringConstant(name);
      OpenFile(mode, sharing, number, recordLength, 128);
    };
  };
  // File numbers run from 1 to 255, so 0 and 256 are the nearest values outside. Device names are
  // recognised in upper, lower and mixed case. The name with a zero byte needs its explicit length
  // of 6, or it would be cut to "sco".
  const Case cases[] = {
      {"missing file", open("missing", kSequentialInput, 3, 1), {63, 0x2008}},
      {"missing folder for input", open("no/score", kSequentialInput, 3, 1), {63, 0x2008}},
      {"missing folder for output", open("no/score", kSequentialOutput, 1, 1), {63, 0x2008}},
      {"a path through a file", open("score/x", kSequentialInput, 3, 1), {63, 0x2008}},
      {"name of 261 bytes", open(std::string(261, 'a'), kSequentialInput, 3, 1), {55, 0x2001}},
      {"file number 0", open("score", kSequentialInput, 3, 0), {50, 0x2002}},
      {"file number 256", open("score", kSequentialInput, 3, 256), {50, 0x2002}},
      {"file number already bound", open("score", kSequentialInput, 3, 9), {52, 0x2003}},
      {"input refuses sharing 2", open("score", kSequentialInput, 2, 1), {51, 0x2005}},
      {"output refuses sharing 2", open("score", kSequentialOutput, 2, 1), {51, 0x2006}},
      {"output refuses sharing 3", open("score", kSequentialOutput, 3, 1), {51, 0x2006}},
      {"sharing 5", open("score", kSequentialInput, 5, 1), {51, 0x2005}},
      {"a mode of another facility", open("score", 2, 0, 1), {51, 0x2004}},
      {"record length", open("score", kSequentialInput, 3, 1, true), {51, 0x2000}},
      {"empty name", open("", kSequentialInput, 3, 1), {55, 0x2008}},
      {"question mark", open("sc?re", kSequentialInput, 3, 1), {55, 0x2008}},
      {"asterisk", open("*", kSequentialOutput, 1, 1), {55, 0x2008}},
      {"zero byte in the name", open(std::string("sco\0re", 6), kSequentialInput, 3, 1), {55, 0x2008}},
      {"device KYBD:", open("KYBD:", kSequentialInput, 3, 1), {55, 0x2008}},
      {"device scrn:", open("scrn:", kSequentialOutput, 1, 1), {55, 0x2008}},
      {"device Lpt3:", open("Lpt3:", kSequentialOutput, 1, 1), {55, 0x2008}},
      {"device COM0:", open("COM0:", kSequentialInput, 3, 1), {55, 0x2008}},
  };
  for (const Case& c : cases) {
    // Number 9 is also what the "already bound" case collides with.
    Open("score", kSequentialInput, 0, 9);  // each error ends the run, which closes every file
    EXPECT_EQ(RaisedBy(c.open), std::optional<Raised>(c.expected)) << c.what;
    EXPECT_EQ(StringStackDepth(), 0u) << c.what << ": the name was taken";
    // Should a case open its file against expectation, number 1 is released here. Closing a number
    // that is not open raises nothing.
    CloseFile({1});
  }
  // Some of the refused opens ask for output to this same file, so its unchanged bytes show that
  // they failed before touching it.
  EXPECT_EQ(Get("score"), "1,2,3\r\n");
  EXPECT_TRUE(Others().empty()) << "nothing was created";
}

TEST_F(OpenErrorsTest, ADirectoryNamedLikeTheFile) {
  std::filesystem::create_directory("score");
  EXPECT_EQ(RaisedBy([] { Open("score", kSequentialInput, 3); }), (Raised{75, 0x2008}));
  // Opening for output must fail here as well: the directory may not be replaced by a file, and no
  // temporary may stay behind.
  EXPECT_EQ(RaisedBy([] { Open("score", kSequentialOutput, 1); }), (Raised{75, 0x2008}));
  EXPECT_TRUE(std::filesystem::is_directory("score"));
  EXPECT_TRUE(Others().empty());
}

class FileNumberTest : public test::FileTest {};

TEST_F(FileNumberTest, SelectingAndClosingChecks) {
  Put("score", "1,2,3\r\n");
  Single x;
  struct Case {
    const char* what;
    std::function<void()> action;
    Raised expected;
  };
  // A number outside 1 to 255 raises 50, and a valid number with no file raises 57. Selecting a
  // file of the wrong direction is accepted; error 51 comes from the read or write that follows,
  // as its second code shows.
  const Case cases[] = {
      {"select input 0", [] { SelectInputFile(0); }, {50, 0x4D01}},
      {"select input 256", [] { SelectInputFile(256); }, {50, 0x4D01}},
      {"select input not bound", [] { SelectInputFile(3); }, {57, 0x4D02}},
      {"select output -1", [] { SelectOutputFile(-1); }, {50, 0x6701}},
      {"select output not bound", [] { SelectOutputFile(3); }, {57, 0x6702}},
      {"input from an output file", [&] { SelectInputFile(2); InputFromFile({&x}); }, {51, 0x4E03}},
      {"write to an input file", [&] { SelectOutputFile(1); WriteFileItem(x, false); }, {51, 0x6A02}},
      {"close 0", [] { CloseFile({0}); }, {50, 0x1E01}},
      {"close 256", [] { CloseFile({256}); }, {50, 0x1E01}},
  };
  for (const Case& c : cases) {
    // Each error ends the run, which closes every file.
    Open("score", kSequentialInput, 3, 1);
    Open("out", kSequentialOutput, 1, 2);
    EXPECT_EQ(RaisedBy(c.action), std::optional<Raised>(c.expected)) << c.what;
  }
}

TEST_F(FileNumberTest, EndingALineOfAClosedFile) {
  Open("out", kSequentialOutput, 1, 1);
  SelectOutputFile(1);
  WriteFileItem(Single(5), true);
  CloseFile({1});
  // The selection outlives the close, so ending the line meets a file that is gone and raises 51.
  EXPECT_EQ(RaisedBy([] { EndFileLine(); }), (Raised{51, 0x6801}));
  // The flag true puts a comma after the item and leaves the line open. Closing adds the
  // end-of-file mark but no line end.
  EXPECT_EQ(Get("out"), "5,\x1a");
}

TEST_F(FileNumberTest, EndFileLineEndsAnOpenLineOnly) {
  Open("out", kSequentialOutput, 1, 1);
  SelectOutputFile(1);
  WriteFileItem(Single(1), true);
  WriteFileItem(Single(2), true);
  // The comma after 2 has left the line open, so this call writes CR and LF.
  EndFileLine();
  SelectOutputFile(1);
  WriteFileItem(Single(3), false);
  // The item with the flag false has already ended its line, so this call must not add an empty
  // one.
  EndFileLine();
  CloseFile({1});
  EXPECT_EQ(Get("out"), "1,2,\r\n3\r\n\x1a");
}

TEST_F(FileNumberTest, ClosingWhatIsNotOpenDoesNothing) {
  EXPECT_EQ(RaisedBy([] { CloseFile({1}); }), std::nullopt);
  Put("score", "1\r\n");
  Open("score", kSequentialInput);
  // Number 1 is closed twice, and 7 and 255 were never opened; none of these closes may raise an
  // error.
  EXPECT_EQ(RaisedBy([] { CloseFile({1}); CloseFile({1}); CloseFile({7, 255}); }), std::nullopt);
  EXPECT_EQ(RaisedBy([] { Open("score", kSequentialOutput); }), std::nullopt)
      << "the number is free again";
}

TEST_F(FileNumberTest, OpeningABoundNumberForOutputKeepsTheFile) {
  Put("score", "1,2,3\r\n");
  Open("score", kSequentialInput);
  // The number is checked before the output file is prepared, so neither the old contents nor the
  // directory changes.
  EXPECT_EQ(RaisedBy([] { Open("score", kSequentialOutput); }), (Raised{52, 0x2003}));
  EXPECT_EQ(Get("score"), "1,2,3\r\n");
  EXPECT_TRUE(Others().empty());
}

TEST_F(FileNumberTest, AnEmptyListClosesEveryFile) {
  Open("a", kSequentialOutput, 1, 1);
  Open("b", kSequentialOutput, 1, 255);
  SelectOutputFile(255);
  WriteFileItem(Single(9), false);
  CloseFile();
  // Nothing was written to this file, yet closing it still produces the end-of-file mark.
  EXPECT_EQ(Get("a"), "\x1a");
  EXPECT_EQ(Get("b"), "9\r\n\x1a");
  // Error 57 shows that closing has also unbound the number.
  EXPECT_EQ(RaisedBy([] { SelectOutputFile(1); }), (Raised{57, 0x6702}));
}

}  // namespace
}  // namespace bomp::data
