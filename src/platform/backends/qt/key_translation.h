// The toolkit's key events as the kit's key input (kit/key_events.h): the
// virtual key of a Qt key code, the modifiers held and the text typed.
#pragma once

#include <QString>
#include <Qt>

#include "platform/kit/key_events.h"

namespace bomp::platform {

// The virtual key of a Qt key code (with KeypadModifier for the keypad's
// digits); 0 for a key that has none here.
int VirtualKeyForQtKey(int qtKey, Qt::KeyboardModifiers modifiers);

KeyInput QtKeyInput(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, bool released);

}  // namespace bomp::platform
