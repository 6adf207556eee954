// The records of the main window: its ScreenState, the BackingBitmap that
// holds the graphics layer, the CellBuffer of the text layer, the image the
// window shows, and the key queue that its key messages fill.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/platform.h"

namespace bomp::screen {

using platform::Image;
using platform::Pixel;

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 18;
constexpr int kColumns = 80;
constexpr int kRows = 24;
constexpr int kSurfaceWidth = kColumns * kCellWidth;    // 640
constexpr int kSurfaceHeight = kRows * kCellHeight;     // 432

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Inclusive pixel rectangle: columns left..right, rows top..bottom.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return left > right || top > bottom; }
};

// The pixels in both boxes (empty when they share none).
inline PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// The smallest box around both, either of which may be empty.
inline PixelBox Union(const PixelBox& a, const PixelBox& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Boxes of the graphics layer (surface coordinates) where the window image is
// to equal the BackingBitmap but has not been brought up to date yet; see
// lagging_parts.h.
struct LaggingParts {
  static constexpr int kCapacity = 24;
  std::array<PixelBox, kCapacity> boxes{};
  int count = 0;
};

using Palette = std::array<Pixel, 16>;

// How the pen combines with the surface.
enum DrawingFunction : std::int16_t {
  kFunctionDefault = -1,
  kFunctionSet = 0,
  kFunctionReset = 1,
  kFunctionAnd = 2,
  kFunctionOr = 3,
  kFunctionXor = 4,
  kFunctionInvert = 5,
};

enum SizeKind : std::int32_t { kSizeRestored = 0, kSizeMinimised = 1, kSizeMaximised = 2 };

struct ScreenState {
  Rect client;
  Rect window;
  Rect surface;
  std::int32_t sizeKind = kSizeRestored;
  std::int32_t horizontalScroll = 0, verticalScroll = 0;  // in whole cells
  std::int32_t textColour = 7;
  std::int32_t backgroundColour = 0;
  std::int32_t foregroundColour = 15;
  std::int32_t textAttribute = 4;
  std::int32_t columns = kColumns, rows = kRows;
  std::int32_t printWidth = 80;
  std::int32_t cursorColumn = 0, cursorRow = 0;
  std::int32_t caretShown = 0;
  std::int32_t hasFocus = 0;
  std::int32_t textWindowTop = 0, textWindowRows = kRows;
  std::int32_t cellWidth = kCellWidth, cellHeight = kCellHeight;
  std::int32_t proportional = 0;
  Pixel textRgb = 0;
  float lastX = 0.0f, lastY = 0.0f;  // the LastPoint
  Rect view;
  std::int32_t defaultFunction = kFunctionSet;
  Pixel foregroundRgb = 0;
  Pixel backgroundRgb = 0;
  std::int32_t fillStyle = 0;
  Pixel fillRgb = 0;
  std::int32_t lineStyle = 0;
  std::int32_t lineWidth = 0;
  Palette textPalette{};
  Palette graphicsPalette{};
};

// One text row of the CellBuffer: four arrays of 132 bytes, one byte per
// column; an 80-column screen uses the first 80.
constexpr int kCellRecordColumns = 132;
struct CellRow {
  std::array<std::uint8_t, kCellRecordColumns> bytes;
  std::array<std::uint8_t, kCellRecordColumns> colours;
  std::array<std::uint8_t, kCellRecordColumns> attributes;
  std::array<std::uint8_t, kCellRecordColumns> doubleByte;  // 0 single, 1 lead, 2 trail
};
using CellBuffer = std::array<CellRow, kRows>;

// The kinds of run-time window. The main window always has both layers; a
// window of another kind is refused by the operations that need them.
enum class WindowKind : std::uint8_t { TextAndGraphics, TextOnly };

struct WindowData {
  ScreenState state;
  WindowKind kind = WindowKind::TextAndGraphics;
  std::string title;       // the window's title (the program's base name), UTF-8
  Image backing;           // the BackingBitmap: graphics layer only, W x H;
                           // empty when it could not be made
  Image shown;             // the window image: what the client area shows,
                           // client width x client height; behind the drawing
                           // in the lagging parts (read it through WindowImage)
  LaggingParts lagging;
  std::unique_ptr<CellBuffer> cells;  // null when it could not be made
  std::int32_t copyFormat = 1;
  std::uint8_t heldLeadByte = 0;  // a Shift_JIS lead byte held back at the end of a write
  int heldColumn = -1, heldRow = -1;
  // The client area plus the scroll bars shown, as the last size change
  // told it (-1 before the first: the whole window rectangle).
  int outerWidth = -1, outerHeight = -1;
  std::unique_ptr<platform::Window> window;  // the platform's window
};

}  // namespace bomp::screen
