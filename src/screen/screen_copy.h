// Copying the screen to the clipboard: the text layer as text, or the
// graphics with the text layer over them as an image.
#pragma once

#include <string>

#include "screen/window_data.h"

namespace bomp::screen {

// The formats of the copy request (WindowData::copyFormat).
constexpr int kCopyFormatText = 1;
constexpr int kCopyFormatBitmap = 2;
constexpr int kCopyFormatMetafile = 14;  // page drawing; this program never makes one

// The text layer as Shift_JIS bytes: each row without its trailing spaces and
// followed by CR LF, rows that are entirely blank left out.
std::string CopiedText(const CellBuffer& cells, int columns, int rows);

// A W x H image: white, the whole BackingBitmap over it, the text layer on
// top as the window's paint draws it.
Image CopiedImage(const WindowData& window);

// The two menu commands. A failure shows a message box (out of memory, system
// fault, clipboard not available) and leaves the clipboard unchanged.
void CopyText(WindowData& window);
void CopyTextAndGraphics(WindowData& window);

// The copy request: the same copy for the window's copy format, without any
// message box; format 0 (and the page-drawing format) copy nothing.
void CopyForRequest(WindowData& window);

// The private copy-format message: 1, 2 or 14 are taken, other values refused.
// True when the format was taken.
bool SetCopyFormat(WindowData& window, int format);

}  // namespace bomp::screen
