// What a key press is on a Windows keyboard (its virtual-key codes are in
// platform.h): the keys' names in input scripts, and the character messages
// a press gives. Shared by the headless backend (which
// types the keys of an input script) and the desktop backend (which
// translates the toolkit's key events), so both deliver the same events.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace bomp::platform {

// The key that types a printable ASCII character, and whether Shift must be
// held for it (upper-case letters and the shifted symbols of a US keyboard).
struct TypingKey {
  int vk = 0;
  bool shift = false;
};
std::optional<TypingKey> KeyForCharacter(char c);

// The character a printable key types: `vk` with or without Shift
// (letters, digits, space, punctuation); 0 when the key types none.
char CharacterForKey(int vk, bool shift);

// The character code of a key that is not printable text but still gives a
// character message: Backspace 8, Tab 9, Enter 13, Escape 27. -1 otherwise.
int ControlKeyChar(int vk);

// The character code a key gives while Ctrl is held: letters 1..26 (Ctrl+C
// is 3), [ 27, \ 28, ] 29, Shift+6 30, Shift+- 31, Shift+2 0, Enter 10,
// Backspace 127, Space 32, Escape 27. -1 when it gives none.
int CtrlKeyChar(int vk, bool shift);

// The characters of one key press, as a Windows keyboard gives them (with
// Shift and Ctrl as held). Delete, the cursor keys and the function keys
// give none.
std::string CharsForKeyPress(int vk, bool shift, bool ctrl);

// One key press of an input script: `[shift+][ctrl+]NAME`.
struct KeyStroke {
  int vk = 0;
  bool shift = false;  // Shift held (given, or needed by the character)
  bool ctrl = false;
  std::string chars;   // the Char events' codes, one byte each
};

// NAME: space, enter, escape, backspace, tab, delete, insert, home, end,
// pageup, pagedown, left, right, up, down, clear, f1 .. f12, or one
// printable ASCII character; the prefixes shift+ and ctrl+ in any order.
// Names are case-sensitive only for the single character. nullopt for an
// unknown name.
std::optional<KeyStroke> ParseKeyStroke(std::string_view text);

// The input-script name of a virtual key (for messages and recording);
// empty when it has none.
std::string KeyName(int vk);

}  // namespace bomp::platform
