// Copying the screen to the clipboard: the text, the image, the failure
// boxes, the copy format and the copy request.
#include <cstring>

#include "screen/cell_text.h"
#include "screen/clear_screen.h"
#include "screen/screen_copy.h"
#include "screen/sjis.h"
#include "screen_fixture.h"

namespace bomp::test {
namespace {

// Checks how the screen reaches the clipboard as text, as an image, or in the format chosen for a
// copy request. Text is gathered from the Shift_JIS cell rows and handed over as UTF-8; the image
// is the backing with the cell text drawn on top. The tests fill cells or draw, call a copy
// function, and then ask the headless host for its clipboard and message boxes. CopyText and
// CopyTextAndGraphics report failure in a box, while CopyForRequest stays silent.
const std::string kLabelSjis = "\x93\xAE\x82\xAD\x8C\xFC\x82\xAB";  // 動く向き

class ScreenCopyTest : public ScreenTest {
 protected:
  // Only the character bytes are set, not colours or double-byte marks. memcpy checks no bounds,
  // so column plus length must stay within the row's byte record.
  void Put(int column, int row, const std::string& bytes) {
    auto& cells = (*window->cells)[row];
    std::memcpy(cells.bytes.data() + column, bytes.data(), bytes.size());
  }
};

TEST(Sjis, ConvertsBothWaysAndReplacesWhatItCannotTake) {
  EXPECT_EQ(screen::SjisToUtf8(kLabelSjis), "動く向き");
  EXPECT_EQ(screen::Utf8ToSjis("動く向き"), kLabelSjis);
  EXPECT_EQ(screen::SjisToUtf8("A\xB1Z"), "AｱZ");  // half-width katakana
  // The mark for an unknown character depends on the direction: U+FFFD (EF BF BD) towards UTF-8, a
  // single '?' towards Shift_JIS.
  EXPECT_EQ(screen::SjisToUtf8("A\x80Z"), "A\xEF\xBF\xBDZ");
  EXPECT_EQ(screen::SjisToUtf8("A\x93"), "A\xEF\xBF\xBD");  // a lead byte at the end
  EXPECT_EQ(screen::Utf8ToSjis("A\xF0\x9F\x98\x80Z"), "A?Z");  // no such character
}

TEST_F(ScreenCopyTest, TheCopiedTextOfTheGameLabelIsOneRow) {
  Put(36, 13, kLabelSjis);
  const std::string text = screen::CopiedText(*window->cells, 80, 24);
  EXPECT_EQ(text, std::string(36, ' ') + kLabelSjis + "\r\n");
  screen::CopyText(*window);
  ASSERT_TRUE(host.ClipboardText().has_value());
  EXPECT_EQ(*host.ClipboardText(), std::string(36, ' ') + "動く向き\r\n");
  EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST_F(ScreenCopyTest, RowsLoseTrailingBlanksAndBlankRowsAreLeftOut) {
  EXPECT_EQ(screen::CopiedText(*window->cells, 80, 24), "");
  Put(0, 0, "AB  ");
  Put(2, 5, "C D");
  Put(79, 23, "E");
  // Leading blanks count and trailing ones do not: row 5 keeps its two, and E in the last column
  // has 79 before it.
  EXPECT_EQ(screen::CopiedText(*window->cells, 80, 24), "AB\r\n  C D\r\n" + std::string(79, ' ') + "E\r\n");
  // Row 1 is otherwise blank, so the bytes from column 80 on must not bring it into the text.
  Put(80, 1, "beyond the columns");
  EXPECT_EQ(screen::CopiedText(*window->cells, 80, 24), "AB\r\n  C D\r\n" + std::string(79, ' ') + "E\r\n");
}

TEST_F(ScreenCopyTest, TheCopiedImageIsTheBackingBitmapAtFullSize) {
  FilledBox(-10, 300, 650, 330, 7, 14);
  FilledBox(0, 320, 30, 350, 3, 5);
  // With the window shrunk, a copy taken from the window image would already fail on its size.
  screen::ChangeSize(*window, screen::kSizeRestored, {300, 200});
  screen::CopyTextAndGraphics(*window);
  ASSERT_TRUE(host.ClipboardImage().has_value());
  EXPECT_TRUE(SameImage(*host.ClipboardImage(), window->backing));
  EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST_F(ScreenCopyTest, TheCopiedImageHasTheCellTextOverTheGraphics) {
  FilledBox(200, 200, 400, 300, 3, 5);
  screen::MoveTextCursor(*window, 36, 13);  // cells x 288..351, y 234..251
  screen::WriteCellText(*window, kLabelSjis);
  screen::CopyTextAndGraphics(*window);
  ASSERT_TRUE(host.ClipboardImage().has_value());
  const Image& image = *host.ClipboardImage();
  int textPixels = 0;
  for (int y = 0; y < 432; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inCells = x >= 288 && x < 352 && y >= 234 && y < 252;
      if (!inCells) {
        ASSERT_EQ(image.at(x, y), window->backing.at(x, y)) << x << ", " << y;
      } else if (image.at(x, y) != window->backing.at(x, y)) {
        // The backing holds no cell text, so a pixel that differs from it inside the cells must be
        // text, in the window's white text colour.
        ASSERT_EQ(image.at(x, y), kWhite) << x << ", " << y;
        ++textPixels;
      }
    }
  }
  // Without this count an image with no text at all would pass the loop.
  EXPECT_GT(textPixels, 50);
}

TEST_F(ScreenCopyTest, FailuresShowABoxAndLeaveTheClipboardAlone) {
  host.RefuseClipboard(true);
  screen::CopyText(*window);
  screen::CopyTextAndGraphics(*window);
  // The refusal is lifted so that the next two copies fail for their own reason, the missing cells
  // and the missing backing.
  host.RefuseClipboard(false);
  window->cells.reset();
  screen::CopyText(*window);
  window->backing = Image();
  screen::CopyTextAndGraphics(*window);

  EXPECT_FALSE(host.ClipboardText().has_value());
  EXPECT_FALSE(host.ClipboardImage().has_value());
  ASSERT_EQ(host.MessageBoxes().size(), 4u);
  const char* texts[] = {"クリップボードをオープンできません", "クリップボードをオープンできません",
                         "システムに異常があります", "システムに異常があります"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(host.MessageBoxes()[i].title, "BOMP.EXE");
    EXPECT_EQ(host.MessageBoxes()[i].text, texts[i]);
    EXPECT_EQ(host.MessageBoxes()[i].icon, platform::BoxIcon::Error);
    EXPECT_EQ(host.MessageBoxes()[i].buttons, platform::BoxButtons::Ok);
  }
}

TEST_F(ScreenCopyTest, TheCopyFormatMessageTakesOnlyKnownFormats) {
  const struct {
    int format;
    int result;
  } cases[] = {{2, 2}, {14, 14}, {1, 1}, {0, 1}, {3, 1}, {0x501, 1}, {-1, 1}};
  for (const auto& c : cases) {
    // The window is shared by all cases, and the unknown formats come after 1 has been set.
    screen::SetCopyFormat(*window, c.format);
    EXPECT_EQ(window->copyFormat, c.result) << c.format;
  }
}

TEST_F(ScreenCopyTest, TheCopyRequestCopiesInTheChosenFormatWithoutBoxes) {
  Put(0, 0, "BOMP");
  screen::CopyForRequest(*window);
  EXPECT_EQ(host.ClipboardText(), "BOMP\r\n");
  EXPECT_FALSE(host.ClipboardImage().has_value());

  screen::SetCopyFormat(*window, 2);
  screen::CopyForRequest(*window);
  ASSERT_TRUE(host.ClipboardImage().has_value());
  EXPECT_EQ(host.ClipboardImage()->width, 640);

  // The earlier copies must go first, or the checks for an empty clipboard below would find them.
  host.ForgetClipboard();
  for (int format : {0, 14}) {
    // Set directly, because SetCopyFormat would turn 0 into 1. Format 14 is one it accepts, yet a
    // request in it copies nothing.
    window->copyFormat = format;
    screen::CopyForRequest(*window);
  }
  host.RefuseClipboard(true);
  window->copyFormat = 1;
  screen::CopyForRequest(*window);
  EXPECT_FALSE(host.ClipboardText().has_value());
  EXPECT_FALSE(host.ClipboardImage().has_value());
  EXPECT_TRUE(host.MessageBoxes().empty());
}

}  // namespace
}  // namespace bomp::test
