// The toolkit's key events as a Windows keyboard would give them: the
// virtual key of KeyDown / KeyUp and the bytes of the Char events.
#pragma once

#include <QString>
#include <Qt>
#include <string>

namespace bomp::platform {

// The virtual key of a Qt key code (with KeypadModifier for the keypad's
// digits); 0 for a key that has none here.
int VirtualKeyForQtKey(int qtKey, Qt::KeyboardModifiers modifiers);

struct TranslatedPress {
  bool deliver = false;  // false: a key of the system (with Alt), not delivered
  int vk = 0;            // 0: no KeyDown (a key with no virtual key here)
  std::string chars;     // the Char events' bytes (Shift_JIS)
};

// A key press: its virtual key and the character messages it gives. With
// Ctrl held the control characters (Ctrl+C = 3); Enter, Escape, Backspace
// and Tab their codes; printable text from `text` converted to Shift_JIS;
// Delete, the cursor keys and the function keys no character. Keys pressed
// with Alt are the system's (only F10 is delivered, as its KeyDown).
TranslatedPress TranslateKeyPress(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

// The bytes of text committed by an input method.
std::string CommittedTextChars(const QString& text);

}  // namespace bomp::platform
