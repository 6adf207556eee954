// The small rules every window backend keeps, each with its one value: the
// frame (how often a window repaints and reads its display), the caret's
// blink and the copy menu. (That no two Resize events in a row are equal is
// the event queue's rule, event_queue.h.)
#pragma once

#include "platform/platform.h"

namespace bomp::platform {

// The window's frame: the picture is repainted, and the display read for
// events, at most this often while the script runs (about 60 a second).
inline constexpr int kFrameMs = 16;

// How long the text caret stays shown, and then hidden, as it blinks (the
// original platform's default).
inline constexpr int kCaretBlinkMs = 530;

// The copy menu of the window (the system menu's pop-up, or the context menu
// standing in for it): its label and its items, each with the command it
// sends. "&" marks the letter that chooses an item from the keyboard.
struct MenuItem {
  int command;
  const char* label;  // UTF-8
};
inline constexpr const char* kCopyMenuLabel = "コピー(&Y)";
inline constexpr MenuItem kCopyMenuItems[] = {
    {kCommandCopyText, "テキスト(&T)"},
    {kCommandCopyTextAndGraphics, "テキスト/グラフィック(&M)"},
};

}  // namespace bomp::platform
