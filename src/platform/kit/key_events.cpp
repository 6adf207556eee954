#include "platform/kit/key_events.h"

#include "platform/cp932.h"
#include "platform/kit/keys_names.h"

namespace bomp::platform {
namespace {

void PushChars(std::string_view chars, EventQueue& queue) {
  for (char c : chars) queue.Push(Event::Type::Char, static_cast<unsigned char>(c));
}

// Typed text in Shift_JIS, without its control characters.
std::string TypedChars(std::string_view utf8) {
  std::string printable;
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) printable += c;
  }
  return Utf8ToCp932Lenient(printable);
}

// The characters a press gives, from its key and the text it typed.
std::string PressChars(const KeyInput& key) {
  int code = key.ctrl ? CtrlKeyChar(key.vk, key.shift) : ControlKeyChar(key.vk);
  if (code >= 0) return std::string(1, static_cast<char>(code));
  if (key.ctrl) return {};
  if (key.text.empty()) {
    // A press that tells no text (made by a program): the key's own character.
    const char c = CharacterForKey(key.vk, key.shift);
    return c ? std::string(1, c) : std::string();
  }
  return TypedChars(key.text);
}

}  // namespace

// As the system decides between a key message and a system key message:
// Alt held without Ctrl, the latter. Ctrl and Alt are held or not as their
// own press or release leaves them.
bool KeyEvents::System(const KeyInput& key) {
  const bool ctrl = key.vk == vk::Control ? !key.released : key.ctrl;
  if (key.vk == vk::Menu) {
    const bool system = key.released ? altAlone_ : !ctrl;
    altAlone_ = !key.released && system;
    return system;
  }
  const bool system = key.alt && !ctrl;
  if (system) altAlone_ = false;
  return system;
}

bool KeyEvents::Translate(const KeyInput& key, EventQueue& queue) {
  if (System(key) && !SystemKeyDelivered(key.vk)) return false;
  if (key.released) {
    if (key.vk) queue.Push(Event::Type::KeyUp, key.vk);
    return true;
  }
  if (key.vk) queue.Push(Event::Type::KeyDown, key.vk);
  // Alt+F10, and keys pressed with Ctrl and Alt: no characters.
  if (!key.alt && key.vk != vk::Menu) PushChars(PressChars(key), queue);
  return true;
}

void PushTypedText(std::string_view utf8, EventQueue& queue) { PushChars(TypedChars(utf8), queue); }

}  // namespace bomp::platform
