// A fresh working directory per test, with helpers for the score file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "data/files.h"
#include "data/numbers.h"
#include "data/raised.h"
#include "data/strings.h"
#include "support/test_support.h"

namespace bomp::test {

// Runs each test in a temporary directory made the process's current one, so bare file names such
// as "score" resolve there. SetUp clears the data layer's open files and string stack, and
// TearDown clears them again before the directory is removed. Tests drive files through the data
// layer with Open, ReadTable and WriteTable, and check the raw bytes with Put, Get and TableBytes.
// The derived fixture starts from a stored table and checks which second opens are refused.
class FileTest : public ::testing::Test {
 public:
  static void Open(const std::string& name, std::int32_t mode, std::int32_t sharing = 0,
                   std::int32_t number = 1) {
    // OpenFile takes no name argument, so the name has to be on the string stack before the call.
    data::PlaceStringConstant(name);
    data::OpenFile(mode, sharing, number, false, 0);
  }

 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    dir_ = MakeTempDir();
    std::filesystem::current_path(dir_);
    data::CloseAllFiles();
    data::ClearStringStack();
    data::ResetFloatEnvironment();
  }
  void TearDown() override {
    data::CloseAllFiles();
    data::ClearStringStack();
    // Leave the directory before deleting it, since some systems refuse to remove a current
    // directory.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  static void Put(const std::string& name, const std::string& bytes) {
    // Replaces existing content; the temporary stream closes at the end of the statement, so the
    // bytes are in the file on return.
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // Binary mode keeps the CR LF pairs and the final 0x1A as stored. A file that cannot be opened
  // gives an empty string, just like an empty file.
  static std::string Get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Files of the directory other than `name` (temporaries left behind).
  std::vector<std::string> Others(const std::string& name = "score") const {
    std::vector<std::string> found;
    for (auto& entry : std::filesystem::directory_iterator(dir_)) {
      if (entry.path().filename() != name) found.push_back(entry.path().filename().string());
    }
    return found;
  }

  // Steps 112-114 of the game.
  static void ReadTable(data::Single& best1, data::Single& best2, data::Single& best3) {
    Open("score", data::kSequentialInput, 3);
    data::SelectInputFile(1);
    // One input of three values, so only the first of the ten rows is read.
    data::InputFromFile({&best1, &best2, &best3});
    data::CloseFile({1});
  }

  // Steps 123-130 of the game.
  static void WriteTable(data::Single best1, data::Single best2, data::Single best3) {
    Open("score", data::kSequentialOutput, 1);
    for (int pass = 1; pass <= 10; ++pass) {
      data::SelectOutputFile(1);
      data::WriteFileItem(best1, true);
      data::WriteFileItem(best2, true);
      data::WriteFileItem(best3, false);
      data::EndFileLine();
      // Only the first column grows: from 1488 the rows run 1488, 1788, up to 4188. Keep the step
      // equal to the one in TableBytes.
      best1 = best1 + 300;
    }
    data::CloseFile({1});
  }

  // The bytes the game writes for a table.
  static std::string TableBytes(int best1, int best2, int best3) {
    std::string bytes;
    for (int k = 0; k < 10; ++k) {
      bytes += std::to_string(best1 + 300 * k) + "," + std::to_string(best2) + "," +
               std::to_string(best3) + "\r\n";
    }
    return bytes + '\x1a';
  }

  std::filesystem::path previous_;
  std::string dir_;
};

// A score file holding a table before each test.
class ReplacementTest : public FileTest {
 protected:
  void SetUp() override {
    // The base must switch directory first, or Put would write "score" into the previous one.
    FileTest::SetUp();
    Put("score", oldBytes_);
  }
  const std::string oldBytes_ = TableBytes(1488, 744, 0);
  const std::string newBytes_ = TableBytes(0, 0, 0);

  // A second open of the score file while a first is open, for each pair of
  // modes and sharings: refused with error 75 where the first one's sharing
  // (or the second one's) keeps it out, and never touching the file.
  void ExpectSharingKept() {
    struct Case {
      const char* what;
      std::int32_t firstMode, firstSharing, secondMode, secondSharing;
      std::optional<Raised> expected;
    };
    const std::optional<Raised> refused = Raised{75, 0x2008};
    // Both sides must agree: a writer with sharing 1 admits readers, yet a reader with sharing 1
    // is refused because a writer is already there, while sharing 3 accepts it.
    const Case cases[] = {
        {"reader letting others read, then a writer", data::kSequentialInput, 1, data::kSequentialOutput, 1, refused},
        {"reader letting nobody in, then a reader", data::kSequentialInput, 4, data::kSequentialInput, 1, refused},
        {"reader letting others read, then a reader", data::kSequentialInput, 1, data::kSequentialInput, 1, std::nullopt},
        {"reader letting others write, then a reader", data::kSequentialInput, 3, data::kSequentialInput, 3, std::nullopt},
        {"reader letting others write, then a writer", data::kSequentialInput, 3, data::kSequentialOutput, 1, std::nullopt},
        {"writer, then a reader letting others read", data::kSequentialOutput, 1, data::kSequentialInput, 1, refused},
        {"writer, then a writer", data::kSequentialOutput, 1, data::kSequentialOutput, 4, refused},
        {"writer, then a reader letting others write", data::kSequentialOutput, 1, data::kSequentialInput, 3, std::nullopt},
    };
    for (const Case& c : cases) {
      Open("score", c.firstMode, c.firstSharing, 1);
      EXPECT_EQ(RaisedBy([&] { Open("score", c.secondMode, c.secondSharing, 2); }), c.expected) << c.what;
      // Closing comes before the checks, so they also cover a writer that was opened and closed
      // without writing: the old table must remain.
      data::CloseAllFiles();
      EXPECT_EQ(Get("score"), oldBytes_) << c.what;
      EXPECT_TRUE(Others().empty()) << c.what;
    }
  }
};

}  // namespace bomp::test
