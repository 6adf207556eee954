// A browser's key events (their DOM key value and code) as the kit's key
// input (key_events.h): what the web backend makes of the keys the page
// hands on, kept here where every build's tests reach it.
#pragma once

#include <string_view>

#include "platform/kit/key_events.h"

namespace bomp::platform {

// The virtual key of a DOM key value and code: the key's name (Enter,
// ArrowLeft, F1, ...), its place for the letters and digits (KeyA, Digit1,
// Numpad1), else the character it typed; 0 for none. The text is the key
// value when that is the one character the key typed. The modifiers are
// left to the caller.
KeyInput BrowserKeyInput(std::string_view key, std::string_view code, bool released);

}  // namespace bomp::platform
