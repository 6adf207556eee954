/*
 * Maps between characters, virtual keys and input-script names for a US keyboard. The same tables
 * are read in both directions, so typing a character and naming a key agree. ParseKeyStroke strips
 * the modifier prefixes, finds the key by character or by name, and has CharsForKeyPress work out
 * the bytes. That in turn picks between the Ctrl codes, the control keys' own codes and the
 * printable characters.
 */
#include "platform/kit/keys_names.h"

#include <array>

#include "platform/platform.h"

namespace bomp::platform {
namespace {

// The punctuation keys of a US keyboard: unshifted and shifted character.
struct PunctuationKey {
  int vk;
  char plain;
  char shifted;
};
constexpr std::array<PunctuationKey, 11> kPunctuation{{
    {vk::OemSemicolon, ';', ':'},
    {vk::OemPlus, '=', '+'},
    {vk::OemComma, ',', '<'},
    {vk::OemMinus, '-', '_'},
    {vk::OemPeriod, '.', '>'},
    {vk::OemSlash, '/', '?'},
    {vk::OemBackquote, '`', '~'},
    {vk::OemOpenBracket, '[', '{'},
    {vk::OemBackslash, '\\', '|'},
    {vk::OemCloseBracket, ']', '}'},
    {vk::OemQuote, '\'', '"'},
}};

// The shifted characters of the digit row, '0' to '9'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

struct NamedKey {
  const char* name;
  int vk;
};
// Searched by name in NamedKeyCode and by code in KeyName, where the first match wins, so each
// name and each code should stay unique.
constexpr std::array<NamedKey, 16> kNamedKeys{{
    {"space", vk::Space},   {"enter", vk::Return},  {"escape", vk::Escape},
    {"backspace", vk::Back}, {"tab", vk::Tab},      {"delete", vk::Delete},
    {"insert", vk::Insert}, {"home", vk::Home},     {"end", vk::End},
    {"pageup", vk::Prior},  {"pagedown", vk::Next}, {"left", vk::Left},
    {"right", vk::Right},   {"up", vk::Up},         {"down", vk::Down},
    {"clear", vk::Clear},
}};

std::optional<int> NamedKeyCode(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (name == key.name) return key.vk;
  }
  // f1 .. f12
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && name[1] >= '1' && name[1] <= '9') {
    int n = name[1] - '0';
    if (name.size() == 3) {
      if (name[2] < '0' || name[2] > '9') return std::nullopt;
      // "f12" gives 1 * 10 + 2 = 12, hence vk::F1 + 11; "f13" parses too but fails the range test
      // below.
      n = n * 10 + (name[2] - '0');
    }
    if (n >= 1 && n <= 12) return vk::F1 + n - 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<TypingKey> KeyForCharacter(char c) {
  if (c >= 'a' && c <= 'z') return TypingKey{c - 'a' + 'A', false};
  if (c >= 'A' && c <= 'Z') return TypingKey{c, true};
  if (c >= '0' && c <= '9') return TypingKey{c, false};
  if (c == ' ') return TypingKey{vk::Space, false};
  // The index is the digit: '%' stands at 5, so it is Shift with the 5 key. Stopping at 10 keeps
  // the string's closing zero from matching c == 0.
  for (int d = 0; d < 10; ++d) {
    if (kShiftedDigits[d] == c) return TypingKey{'0' + d, true};
  }
  for (const PunctuationKey& key : kPunctuation) {
    if (key.plain == c) return TypingKey{key.vk, false};
    if (key.shifted == c) return TypingKey{key.vk, true};
  }
  return std::nullopt;
}

char CharacterForKey(int code, bool shift) {
  if (code >= 'A' && code <= 'Z') return static_cast<char>(shift ? code : code - 'A' + 'a');
  if (code >= '0' && code <= '9') return shift ? kShiftedDigits[code - '0'] : static_cast<char>(code);
  if (code == vk::Space) return ' ';
  for (const PunctuationKey& key : kPunctuation) {
    if (key.vk == code) return shift ? key.shifted : key.plain;
  }
  return 0;
}

// The -1 tells callers to go on to the key's printable character, so it must stay distinct from
// any character code.
int ControlKeyChar(int code) {
  switch (code) {
    case vk::Back: return 8;
    case vk::Tab: return 9;
    case vk::Return: return 13;
    case vk::Escape: return 27;
    default: return -1;
  }
}

int CtrlKeyChar(int code, bool shift) {
  // Shift makes no difference to letters: Ctrl+C and Ctrl+Shift+C both give 'C' - 'A' + 1 = 3.
  if (code >= 'A' && code <= 'Z') return code - 'A' + 1;
  switch (code) {
    case vk::OemOpenBracket: return 27;
    case vk::OemBackslash: return 28;
    case vk::OemCloseBracket: return 29;
    case '6': return shift ? 30 : -1;
    case vk::OemMinus: return shift ? 31 : -1;
    // 0 is a real character code here, which is why "none" is -1.
    case '2': return shift ? 0 : -1;
    case vk::Return: return 10;
    case vk::Back: return 127;
    case vk::Space: return 32;
    case vk::Escape: return 27;
    default: return -1;
  }
}

std::string CharsForKeyPress(int code, bool shift, bool ctrl) {
  int c = ctrl ? CtrlKeyChar(code, shift) : ControlKeyChar(code);
  // The cast through unsigned char keeps a character from looking like the negative "none".
  if (!ctrl && c < 0) c = static_cast<unsigned char>(CharacterForKey(code, shift));
  // Zero means "no character" only without Ctrl; Ctrl+Shift+2 gives a string holding one zero
  // byte.
  if (c < 0 || (!ctrl && c == 0)) return {};
  return std::string(1, static_cast<char>(c));
}

std::optional<KeyStroke> ParseKeyStroke(std::string_view text) {
  KeyStroke stroke;
  for (;;) {
    // The size must exceed the prefix, so something is left to name the key: "shift++" is Shift
    // with "+". Each prefix counts once; in "shift+shift+a" the second one stays in the name and
    // the parse fails.
    if (text.size() > 6 && text.substr(0, 6) == "shift+" && !stroke.shift) {
      stroke.shift = true;
      text.remove_prefix(6);
    } else if (text.size() > 5 && text.substr(0, 5) == "ctrl+" && !stroke.ctrl) {
      stroke.ctrl = true;
      text.remove_prefix(5);
    } else {
      break;
    }
  }
  // A space is not accepted as a character here and has to be written "space".
  if (text.size() == 1 && text[0] > ' ' && text[0] < 0x7F) {
    std::optional<TypingKey> key = KeyForCharacter(text[0]);
    if (!key) return std::nullopt;
    stroke.vk = key->vk;
    // The character may need Shift by itself: "A" and "shift+a" give the same stroke, and
    // "shift+1" types "!".
    stroke.shift = stroke.shift || key->shift;
  } else if (std::optional<int> code = NamedKeyCode(text)) {
    stroke.vk = *code;
  } else {
    return std::nullopt;
  }
  stroke.chars = CharsForKeyPress(stroke.vk, stroke.shift, stroke.ctrl);
  return stroke;
}

std::string KeyName(int code) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.vk == code) return key.name;
  }
  if (code >= vk::F1 && code <= vk::F12) {
    std::string name(1, 'f');
    name += std::to_string(code - vk::F1 + 1);
    return name;
  }
  // Unshifted, so the A key is named "a", which ParseKeyStroke reads back as the same key without
  // Shift.
  char c = CharacterForKey(code, false);
  return c ? std::string(1, c) : std::string();
}

}  // namespace bomp::platform
