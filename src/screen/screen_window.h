// The main window: its creation and destruction, the target lookup and state
// access that every screen operation starts with, painting, the caret, and
// what the window does on a size change, a scroll and a change of focus.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "screen/surface.h"
#include "screen/window_data.h"

namespace bomp::screen {

// Results of CreateMainWindow, handed to start-up.
constexpr int kWindowCreated = 0;
constexpr int kWindowNotCreated = 1014;  // the platform could not make the window

// Creates and shows the main window, titled `title` (the program's base
// name), with a client area of exactly W x H, its records filled with their
// defaults, the BackingBitmap filled with the background colour and every
// CellBuffer row reset to (space, 7, 4, 0). Returns kWindowCreated or a
// failure code. A BackingBitmap or CellBuffer that cannot be allocated is
// left empty (backing without pixels, null cells) for start-up to report;
// the window is made all the same.
int CreateMainWindow(const std::string& title);

// The main window's records; nullptr when none exists or it was destroyed.
WindowData* MainWindow();

// Removes the main window: the platform window goes, its records are
// released and MainWindow() becomes nullptr (later operations raise 1000).
// Nothing happens when there is no main window.
void DestroyMainWindow();

// The window of a screen operation's target number (0 = the main window).
// Raises 1000 when there is no such window (detail firstDetail), 1002 when it
// is not a text-and-graphics window (firstDetail + 1) and 1000 when its
// platform window no longer exists (firstDetail + 2), returning nullptr then.
WindowData* ResolveTarget(std::int32_t target, std::uint32_t firstDetail);

// An operation reads the state, or works on a copy of it and stores it back
// when it has changed something.
inline const ScreenState& ReadState(const WindowData& window) { return window.state; }
inline void WriteState(WindowData& window, const ScreenState& state) { window.state = state; }

// Resets one CellBuffer row to spaces of the given colour and attribute.
void ResetCellRow(CellRow& row, int colour, int attribute);

// Shows the caret at the text cursor when it is switched on and the window
// has the focus; hides it otherwise.
void UpdateCaret(WindowData& window);
void HideCaret(WindowData& window);

// Recomposes the window image (the BackingBitmap from the scroll position,
// the background beyond it, the text layer over it), presents it and places
// the caret. Nothing is painted while the window is minimised.
void Repaint(WindowData& window);

// Copies the BackingBitmap onto the window image over `box` (surface
// coordinates), the background where the box passes the bitmap. Does not
// present; nothing happens while the window is minimised.
void RestoreFromBacking(WindowData& window, PixelBox box);

// Tells the platform window that its image changed (not while minimised).
void PresentWindow(WindowData& window);

// Size change and scroll messages, and the window taking or losing the focus
// (the caret shows only with the focus). The outer size is the client area
// plus the scroll bars shown; the bars follow it. 0 (or less than the client
// area) stands for the client area.
void ChangeSize(WindowData& window, SizeKind kind, platform::Size client, platform::Size outer = {});
void ScrollView(WindowData& window, platform::ScrollAxis axis, platform::ScrollAction action, int thumbPosition);
void TakeFocus(WindowData& window, bool focused);

}  // namespace bomp::screen
