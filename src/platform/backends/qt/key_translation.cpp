/*
 * Turns a toolkit key code with its modifiers and text into the kit's key input. The code goes
 * through a table of special keys, then the ranges of function keys, digits and letters, and last
 * a lookup by character; the first match gives the virtual key. No state is kept between calls.
 */
#include "platform/backends/qt/key_translation.h"

#include <array>

#include "platform/kit/keys_names.h"
#include "platform/platform.h"

namespace bomp::platform {
namespace {

struct QtKeyCode {
  int qtKey;
  int vk;
};
// Searched before the ranges, so several Qt codes can share one virtual key: Tab and Backtab both
// give vk::Tab.
constexpr std::array<QtKeyCode, 24> kSpecialKeys{{
    {Qt::Key_Backspace, vk::Back}, {Qt::Key_Tab, vk::Tab},         {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Clear, vk::Clear},    {Qt::Key_Return, vk::Return},   {Qt::Key_Enter, vk::Return},
    {Qt::Key_Shift, vk::Shift},    {Qt::Key_Control, vk::Control}, {Qt::Key_Alt, vk::Menu},
    {Qt::Key_Escape, vk::Escape},  {Qt::Key_Space, vk::Space},     {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next},  {Qt::Key_End, vk::End},         {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},      {Qt::Key_Up, vk::Up},           {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},      {Qt::Key_Execute, vk::Execute}, {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},  {Qt::Key_Print, 0x2C},          {Qt::Key_Pause, 0x13},
}};

constexpr int kNumpad0 = 0x60;

}  // namespace

int VirtualKeyForQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  for (const QtKeyCode& key : kSpecialKeys) {
    if (key.qtKey == qtKey) return key.vk;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return vk::F1 + (qtKey - Qt::Key_F1);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    // With the keypad modifier Key_5 gives 0x60 + 5 = 0x65; without it the Qt code, 0x35, is
    // already the virtual key.
    return (modifiers & Qt::KeypadModifier) ? kNumpad0 + (qtKey - Qt::Key_0) : qtKey;
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
  // Qt codes in this range equal their ASCII characters, so the cast to char loses nothing.
  if (qtKey > 0x20 && qtKey < 0x7F) {
    if (std::optional<TypingKey> key = KeyForCharacter(static_cast<char>(qtKey))) return key->vk;
  }
  return 0;
}

KeyInput QtKeyInput(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, bool released) {
  KeyInput key;
  key.vk = VirtualKeyForQtKey(qtKey, modifiers);
  key.shift = modifiers & Qt::ShiftModifier;
  key.ctrl = modifiers & Qt::ControlModifier;
  key.alt = modifiers & Qt::AltModifier;
  key.released = released;
  key.text = text.toStdString();
  return key;
}

}  // namespace bomp::platform
