/*
 * Owns the one main-window record and hands it to screen operations. Creation fills a local
 * record, state first because the platform window and the backing take their size from it, and
 * stores it in the global only once the platform window and its callbacks are in place. Operations
 * then reach it through ResolveTarget, and the caret functions derive their position from the same
 * state.
 */
#include "screen/screen_window.h"

#include <memory>
#include <new>

#include "errors/raise.h"
#include "screen/lagging_parts.h"
#include "screen/palette.h"

namespace bomp::screen {
namespace {

std::unique_ptr<WindowData> g_mainWindow;

void FillDefaults(ScreenState& s) {
  s = ScreenState{};
  // The size comes from the defaults just assigned, so the reset must come first.
  const int width = s.columns * s.cellWidth, height = s.rows * s.cellHeight;
  s.client = {0, 0, width, height};
  s.window = {0, 0, width, height};  // the client area is the whole window image
  s.surface = {0, 0, width, height};
  // The view's right and bottom are inclusive, unlike the rectangles above: a width of 640 gives a
  // right edge of 639.
  s.view = {0, 0, width - 1, height - 1};
  FillPalettes(s);
}

}  // namespace

int CreateMainWindow(const std::string& title) {
  // The old record goes first, so a failed creation leaves MainWindow() null.
  g_mainWindow.reset();
  auto window = std::make_unique<WindowData>();
  FillDefaults(window->state);
  window->title = title;
  const ScreenState& s = window->state;
  window->window = platform::Host().CreateWindow(
      {title, {s.surface.right - s.surface.left, s.surface.bottom - s.surface.top}});
  if (!window->window) return kWindowNotCreated;
  try {
    window->backing = Image(s.surface.right, s.surface.bottom, s.backgroundRgb);
  } catch (const std::bad_alloc&) {
    // AcquireSurface tests for empty pixels and then returns no pair.
    window->backing = Image();
  }
  try {
    window->cells = std::make_unique<CellBuffer>();
    for (CellRow& row : *window->cells) ResetCellRow(row, 7, 4);
  } catch (const std::bad_alloc&) {
    window->cells.reset();
  }
  window->window->SetScrollBars({});
  // The backend brings the image up to date before it reads its pixels.
  window->window->SetImageSettler([data = window.get()] { SettleWindowImage(*data); });
  // The captured raw pointer stays valid after the move below, which transfers ownership without
  // relocating the record. The part's size becomes inclusive corners: x 10 with width 5 ends at
  // 14.
  window->window->SetPartReader([data = window.get()](const platform::ImagePart& part, Pixel* into,
                                                      std::size_t stride) {
    ReadWindowPart(*data, {part.x, part.y, part.x + part.width - 1, part.y + part.height - 1}, into, stride);
  });
  g_mainWindow = std::move(window);
  Repaint(*g_mainWindow);
  return kWindowCreated;
}

WindowData* MainWindow() { return g_mainWindow.get(); }

void DestroyMainWindow() {
  if (!g_mainWindow) return;
  // Emptying the global first makes MainWindow() return null while Destroy runs.
  std::unique_ptr<WindowData> gone = std::move(g_mainWindow);
  if (gone->window) gone->window->Destroy();
  gone.reset();
}

WindowData* ResolveTarget(std::int32_t target, std::uint32_t firstDetail) {
  WindowData* window = target == 0 ? g_mainWindow.get() : nullptr;
  if (!window) {
    errors::RaiseRuntimeError(errors::kNoWindow, firstDetail);
    return nullptr;
  }
  if (window->kind != WindowKind::TextAndGraphics) {
    errors::RaiseRuntimeError(errors::kWrongWindowKind, firstDetail + 1);
    return nullptr;
  }
  if (!window->window) {
    errors::RaiseRuntimeError(errors::kNoWindow, firstDetail + 2);
    return nullptr;
  }
  return window;
}

void ResetCellRow(CellRow& row, int colour, int attribute) {
  row.bytes.fill(' ');
  row.colours.fill(static_cast<std::uint8_t>(colour));
  row.attributes.fill(static_cast<std::uint8_t>(attribute));
  row.doubleByte.fill(0);
}

void UpdateCaret(WindowData& window) {
  if (!window.window) return;
  const ScreenState& s = window.state;
  if (s.caretShown && s.hasFocus) {
    // Cell positions are relative to the scroll: column 10 scrolled by 4 with 8-pixel cells gives
    // x 48.
    window.window->SetCaret(true, {(s.cursorColumn - s.horizontalScroll) * s.cellWidth,
                                   (s.cursorRow - s.verticalScroll) * s.cellHeight, 2, s.cellHeight});
  } else {
    HideCaret(window);
  }
}

void HideCaret(WindowData& window) {
  if (window.window) window.window->SetCaret(false, {0, 0, 2, window.state.cellHeight});
}

}  // namespace bomp::screen
