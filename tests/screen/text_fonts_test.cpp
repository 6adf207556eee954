// The faces text is drawn with, the choice a user can make through the
// environment, and the Shift_JIS conversions. A system without the faces is
// in posix/fontconfig_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "screen/fonts.h"
#include "screen/glyph.h"
#include "screen/sjis.h"
#include "support/test_support.h"

namespace bomp::screen::test {
namespace {

// Restores the faces and the environment a test changed.
class FontsTest : public ::testing::Test {
 protected:
  // Loaded faces stay until UnloadFonts, and the variables take effect at the next load, so both
  // have to be cleared for the next test to get the installed faces. The destructor does this even
  // when an ASSERT ends a test early.
  ~FontsTest() override {
    bomp::test::UnsetEnv("BOMP_SCALED_FONT");
    bomp::test::UnsetEnv("BOMP_CELL_FONT");
    UnloadFonts();
  }
};

TEST_F(FontsTest, InstalledFacesAreFoundAndFitTheirBoxes) {
  std::string problem;
  ASSERT_TRUE(LoadFonts(problem)) << problem;
  const Font* scaled = GetFont(FontRole::kScaled);
  const Font* cell = GetFont(FontRole::kCell);
  ASSERT_TRUE(scaled && cell);
  EXPECT_EQ(scaled->family, "IPAMincho");
  EXPECT_EQ(cell->family, "IPAGothic");
  // Half-width glyphs of the cell face take one 8 x 18 cell, full-width ones two.
  EXPECT_EQ(GetGlyph(*cell, U'W', 8, 18, false).width, 8);
  EXPECT_EQ(GetGlyph(*cell, U'動', 8, 18, true).width, 16);
  for (char32_t code : {U'W', U'g', U'|', U'動', U'↓'}) {
    // Being above 0x7F stands for full width only with the characters listed here; a half-width
    // katakana would break that rule.
    const GlyphImage& glyph = GetGlyph(*cell, code, 8, 18, code > 0x7F);
    EXPECT_FALSE(glyph.spans.empty()) << static_cast<unsigned>(code);
    for (const GlyphSpan& span : glyph.spans) {
      // x1 is one past the last pixel, so it may equal the glyph width, while x0 < x1 bars empty
      // spans.
      EXPECT_TRUE(span.y >= 0 && span.y < 18 && span.x0 >= 0 && span.x0 < span.x1 && span.x1 <= glyph.width);
    }
  }
  // A blank has nothing to draw, so an empty span list is a valid glyph.
  EXPECT_TRUE(GetGlyph(*scaled, U' ', 24, 54, false).spans.empty());
}

TEST_F(FontsTest, EnvironmentChoosesAFontFile) {
  const Font* installedCell = GetFont(FontRole::kCell);
  ASSERT_TRUE(installedCell);
  // The path is copied before UnloadFonts, after which the Font behind the pointer must not be
  // used.
  const std::string gothic = installedCell->path;
  UnloadFonts();
  // The scaled face is IPAMincho by default, so finding IPAGothic there shows that the variable
  // was followed.
  bomp::test::SetEnv("BOMP_SCALED_FONT", gothic);
  std::string problem;
  ASSERT_TRUE(LoadFonts(problem)) << problem;
  EXPECT_EQ(GetFont(FontRole::kScaled)->family, "IPAGothic");
}

TEST_F(FontsTest, UnusableFontFileIsAProblemNamingIt) {
  const std::string dir = bomp::test::MakeTempDir();
  const std::string notAFont = dir + "/not-a-font.ttf";
  std::ofstream(notAFont) << "plain text";
  for (const char* variable : {"BOMP_SCALED_FONT", "BOMP_CELL_FONT"}) {
    // Faces already loaded would hide the bad file, so they go first.
    UnloadFonts();
    bomp::test::SetEnv(variable, notAFont);
    std::string problem;
    EXPECT_FALSE(LoadFonts(problem));
    EXPECT_NE(problem.find(variable), std::string::npos) << problem;
    EXPECT_NE(problem.find(notAFont), std::string::npos) << problem;
    // Cleared within the loop, so that the second round can only fail over its own variable.
    bomp::test::UnsetEnv(variable);
  }
  UnloadFonts();
  // GetFont loads the faces itself when none are loaded, and the failed loads before must not
  // prevent that.
  EXPECT_EQ(GetFont(FontRole::kScaled) != nullptr, true);
  std::filesystem::remove_all(dir);
}

TEST(Sjis, ConversionsAndCharacters) {
  const std::string labels = Utf8ToSjis("動く向き 残り時間↓");
  // Nine double-byte characters and one blank make 9 * 2 + 1 = 19 bytes.
  EXPECT_EQ(labels.size(), 19u);
  EXPECT_EQ(SjisToUtf8(labels), "動く向き 残り時間↓");
  EXPECT_EQ(Utf8ToSjis("あ"), "\x82\xA0");
  // The literal is split because B is a hex digit and would be read as part of the escape before
  // it.
  EXPECT_EQ(Utf8ToSjis("A\xF0\x9F\x98\x80" "B"), "A?B");
  EXPECT_EQ(SjisToUtf8("A\xFF" "B"), "A\xEF\xBF\xBD" "B");
  EXPECT_EQ(DecodeSjisPair(0x82, 0xA0), U'あ');
  EXPECT_EQ(DecodeSjisPair(0x81, 0xAB), U'↓');
  // 0x20 cannot be the second byte of a pair and 0x41 cannot be the first; both give 0, meaning no
  // character.
  EXPECT_EQ(DecodeSjisPair(0x82, 0x20), 0u);
  EXPECT_EQ(DecodeSjisPair(0x41, 0x42), 0u);
  EXPECT_EQ(DecodeSjisByte('A'), U'A');
  EXPECT_EQ(DecodeSjisByte(0xB1), U'ｱ');
  EXPECT_EQ(DecodeSjisByte(0x82), 0u);
  // The gap from 0xA0 to 0xDF holds the single-byte katakana, such as 0xB1 above, which must not
  // swallow the next byte.
  for (int byte = 0; byte < 256; ++byte) {
    bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    EXPECT_EQ(IsSjisLeadByte(static_cast<std::uint8_t>(byte)), lead) << byte;
  }
}

}  // namespace
}  // namespace bomp::screen::test
