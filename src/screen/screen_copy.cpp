/*
 * Builds clipboard text from the cell buffer and a clipboard image from the backing with the text
 * layer over it. The two Put functions check that the source exists, build the copy, hand it to
 * the platform and return a result code. The menu commands pass that code to ReportFailure, while
 * CopyForRequest drops it and so stays silent.
 */
#include "screen/screen_copy.h"

#include <algorithm>
#include <new>

#include "platform/platform.h"
#include "screen/sjis.h"
#include "screen/text_layer.h"

namespace bomp::screen {
namespace {

enum CopyResult { kCopied = 0, kNoMemory = 1, kSystemFault = 2, kNoClipboard = 3 };

// Indexed by CopyResult, so the order must match the enum; the empty first entry stands for
// success and is not shown.
const char* const kFailureTexts[] = {
    "", "メモリが足りません", "システムに異常があります", "クリップボードをオープンできません"};

int PutText(const WindowData& window) {
  if (!window.cells) return kSystemFault;
  std::string utf8;
  // Both building the text and converting it can run out of memory, so both sit inside the try.
  try {
    std::string text = CopiedText(*window.cells, window.state.columns, window.state.rows);
    // Without a zero byte find returns npos, and the minimum then keeps the full length.
    text.resize(std::min(text.find('\0'), text.size()));  // the copy ends at a zero byte
    utf8 = SjisToUtf8(text);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return platform::Host().SetClipboardText(utf8) ? kCopied : kNoClipboard;
}

int PutImage(const WindowData& window) {
  // A backing whose allocation failed when the window was created has no pixels and is reported as
  // a system fault.
  if (window.backing.pixels.empty()) return kSystemFault;
  Image image;
  try {
    image = CopiedImage(window);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return platform::Host().SetClipboardImage(image) ? kCopied : kNoClipboard;
}

void ReportFailure(const WindowData& window, int result) {
  if (result == kCopied) return;
  platform::Host().MessageBox(window.title + ".EXE", kFailureTexts[result],
                              platform::BoxIcon::Error, platform::BoxButtons::Ok);
}

}  // namespace

std::string CopiedText(const CellBuffer& cells, int columns, int rows) {
  // The clamps keep the reads inside the cell records whatever the state holds; negative counts
  // give an empty text.
  columns = std::clamp(columns, 0, kCellRecordColumns);
  rows = std::clamp(rows, 0, static_cast<int>(cells.size()));
  std::string text;
  text.reserve(static_cast<std::size_t>(columns + 2) * rows + 2);
  for (int r = 0; r < rows; ++r) {
    const auto& bytes = cells[r].bytes;
    // With 5 columns, a row of "AB" and three spaces shrinks to length 2 and is written as "AB"
    // plus CR LF.
    int length = columns;
    while (length > 0 && bytes[length - 1] == ' ') --length;
    if (length == 0) continue;
    text.append(reinterpret_cast<const char*>(bytes.data()), length);
    text += "\r\n";
  }
  return text;
}

Image CopiedImage(const WindowData& window) {
  const ScreenState& s = window.state;
  Image image(s.surface.right - s.surface.left, s.surface.bottom - s.surface.top,
              platform::MakePixel(255, 255, 255));
  // Only the area common to both images is copied, so whatever the backing does not cover stays
  // white.
  const int width = std::min(image.width, window.backing.width);
  for (int y = 0; y < std::min(image.height, window.backing.height); ++y) {
    std::copy_n(window.backing.row(y), width, image.row(y));
  }
  DrawTextLayer(window, image, -s.horizontalScroll * s.cellWidth, 0);
  return image;
}

void CopyText(WindowData& window) { ReportFailure(window, PutText(window)); }

void CopyTextAndGraphics(WindowData& window) { ReportFailure(window, PutImage(window)); }

void CopyForRequest(WindowData& window) {
  // The metafile format matches neither test, so nothing is copied for it.
  if (window.copyFormat == kCopyFormatText) PutText(window);
  if (window.copyFormat == kCopyFormatBitmap) PutImage(window);
}

bool SetCopyFormat(WindowData& window, int format) {
  // A refused value leaves the earlier format in force.
  if (format != kCopyFormatText && format != kCopyFormatBitmap && format != kCopyFormatMetafile) {
    return false;
  }
  window.copyFormat = format;
  return true;
}

}  // namespace bomp::screen
