// The game as the executable runs it headless: the cycle title, play,
// results, title goes on, and the score file keeps the best totals.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB as libpng gives BGRA bytes
};

bool LoadPng(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  return png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) != 0;
}

class HeadlessGame : public testing::Test {
 protected:
  void SetUp() override { dir_ = bomp::test::MakeTempDir(); }
  void TearDown() override { fs::remove_all(dir_); }
  int Run(const std::string& input) {
    std::ofstream(dir_ + "/input.txt") << input;
    const std::string command = "cd '" + dir_ + "' && XDG_CONFIG_HOME='" + dir_ + "/user' '" +
                                BOMP_EXE + "' --headless --input input.txt";
    return std::system(command.c_str());
  }
  std::string dir_;
};

TEST_F(HeadlessGame, TheCycleOfTitlePlayAndResultsGoesOn) {
  ASSERT_EQ(Run("clock 2026-12-18 12:34:56\n"
                "at 500 shot title1.png\n"
                "at 500 key space\n"
                "at 12000 key space\n"
                "at 31000 key enter\n"
                "at 32000 shot results1.png\n"
                "at 32000 key enter\n"
                "at 32500 shot title2.png\n"
                "at 32500 key space\n"
                "at 63000 key enter\n"
                "at 64000 shot results2.png\n"
                "at 64000 key enter\n"
                "at 64500 shot title3.png\n"
                "at 64500 key space\n"
                "at 65000 close\n"),
            0);
  Picture title1, title2, title3, results1, results2;
  ASSERT_TRUE(LoadPng(dir_ + "/title1.png", title1));
  ASSERT_TRUE(LoadPng(dir_ + "/title2.png", title2));
  ASSERT_TRUE(LoadPng(dir_ + "/title3.png", title3));
  ASSERT_TRUE(LoadPng(dir_ + "/results1.png", results1));
  ASSERT_TRUE(LoadPng(dir_ + "/results2.png", results2));
  EXPECT_EQ(title1.width, 640);
  EXPECT_EQ(title1.height, 432);
  // The title is drawn the same every time the game comes back to it.
  EXPECT_EQ(title1.pixels, title2.pixels);
  EXPECT_EQ(title1.pixels, title3.pixels);
  EXPECT_NE(title1.pixels, results1.pixels);

  // Ten lines of the table, the first value growing by 300, then byte 26.
  const std::string score = bomp::test::ReadFile(dir_ + "/score");
  ASSERT_FALSE(score.empty());
  EXPECT_EQ(score.back(), '\x1a');
  std::regex line(R"((\d+),(\d+),(\d+)\r\n)");
  std::vector<int> firsts;
  int second = -1, third = -1;
  for (std::sregex_iterator it(score.begin(), score.end(), line), end; it != end; ++it) {
    firsts.push_back(std::stoi((*it)[1]));
    if (second < 0) second = std::stoi((*it)[2]), third = std::stoi((*it)[3]);
  }
  ASSERT_EQ(firsts.size(), 10u);
  for (std::size_t k = 1; k < firsts.size(); ++k) EXPECT_EQ(firsts[k], firsts[0] + 300 * static_cast<int>(k));
  // Both plays scored (different totals): the better one first, the other
  // second, the third entry still empty.
  EXPECT_GT(firsts[0], second);
  EXPECT_GT(second, 0);
  EXPECT_EQ(third, 0);
  std::string rebuilt;
  for (int k = 0; k < 10; ++k) {
    rebuilt += std::to_string(firsts[0] + 300 * k) + "," + std::to_string(second) + "," + std::to_string(third) + "\r\n";
  }
  EXPECT_EQ(score, rebuilt + "\x1a");
}

TEST_F(HeadlessGame, AnExistingScoreFileIsReadAndKept) {
  std::ofstream(dir_ + "/score", std::ios::binary) << "9000,8000,7000\r\n\x1a";
  ASSERT_EQ(Run("at 0 key space\nat 30000 key enter\nat 31000 key enter\nat 31000 key space\nat 32000 close\n"), 0);
  const std::string score = bomp::test::ReadFile(dir_ + "/score");
  // No play of 30 s beats 7000 points: the table is written back unchanged.
  std::string want;
  for (int k = 0; k < 10; ++k) want += std::to_string(9000 + 300 * k) + ",8000,7000\r\n";
  EXPECT_EQ(score, want + "\x1a");
}

// Not every key leaves the title: the function keys and Shift or Ctrl alone
// leave it waiting (as the README says).
TEST_F(HeadlessGame, FunctionKeysAndModifiersDoNotStartAPlay) {
  const struct {
    const char* entries;  // at 1000
    bool starts;
  } cases[] = {
      {"at 1000 key f1\nat 1000 key f10\nat 1000 key f12\n", false},
      {"at 1000 down shift\nat 1000 up shift\nat 1000 down ctrl\nat 1000 up ctrl\n", false},
      {"at 1000 key a\n", true},
      {"at 1000 key enter\n", true},
      {"at 1000 key left\n", true},
      {"at 1000 key space\n", true},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run(std::string("at 500 shot before.png\n") + c.entries + "at 2000 shot after.png\nat 2100 close\n"), 0)
        << c.entries;
    Picture before, after;
    ASSERT_TRUE(LoadPng(dir_ + "/before.png", before));
    ASSERT_TRUE(LoadPng(dir_ + "/after.png", after));
    EXPECT_EQ(before.pixels != after.pixels, c.starts) << c.entries;
  }
  std::ifstream readme(std::string(BOMP_SOURCES) + "/../README.md");
  std::stringstream text;
  text << readme.rdbuf();
  EXPECT_EQ(text.str().find("Any key starts a play"), std::string::npos) << "the README says otherwise";
  EXPECT_NE(text.str().find("There is no pause key"), std::string::npos);
  EXPECT_NE(text.str().find("unless a clipboard manager"), std::string::npos);
}

}  // namespace
