/*
 * Turns a browser's key event into a KeyInput. The virtual key is looked up in steps whose order
 * matters: the key value's name, then F1 to F12, then the physical place told by the code, and
 * last the character typed. The text is filled in separately, so a key can carry text and still
 * have vk 0.
 */
#include "platform/kit/browser_keys.h"

#include <array>
#include <charconv>
#include <optional>

#include "platform/cp932.h"
#include "platform/kit/keys_names.h"

namespace bomp::platform {
namespace {

// The DOM's names of the keys that type no character.
struct NamedKey {
  std::string_view name;
  int vk;
};
constexpr std::array<NamedKey, 21> kNamedKeys{{
    {"Backspace", vk::Back}, {"Tab", vk::Tab},        {"Clear", vk::Clear},       {"Enter", vk::Return},
    {"Shift", vk::Shift},    {"Control", vk::Control}, {"Alt", vk::Menu},          {"Pause", 0x13},
    {"Escape", vk::Escape},  {"PageUp", vk::Prior},    {"PageDown", vk::Next},     {"End", vk::End},
    {"Home", vk::Home},      {"ArrowLeft", vk::Left},  {"ArrowUp", vk::Up},        {"ArrowRight", vk::Right},
    {"ArrowDown", vk::Down}, {"Execute", vk::Execute}, {"PrintScreen", 0x2C},      {"Insert", vk::Insert},
    {"Delete", vk::Delete},
}};
constexpr int kNumpad0 = 0x60;

// Whether a DOM key value is the one character the key typed (not a key's name).
bool IsCharacter(std::string_view key) {
  // The length told by the first byte must match the whole value: "a" passes, while "Enter", five
  // bytes behind a one-byte letter, does not.
  return !key.empty() && Utf8SequenceLength(static_cast<unsigned char>(key[0])) == key.size();
}

int VirtualKey(std::string_view key, std::string_view code) {
  for (const NamedKey& named : kNamedKeys) {
    // Names go before places: key value Home with code Numpad7 gives vk::Home, not the numpad's 7.
    if (named.name == key) return named.vk;
  }
  // A number too large for int leaves n at 0, which the range test turns away; "F1x" fails because
  // parsing stops before the end.
  if (int n = 0; key.size() >= 2 && key[0] == 'F' && key[1] != '0' &&
                 std::from_chars(key.data() + 1, key.data() + key.size(), n).ptr == key.data() + key.size() &&
                 n >= 1 && n <= 12) {
    return vk::F1 + n - 1;
  }
  auto place = [&](std::string_view prefix, char first, char last) {
    const bool at = code.size() == prefix.size() + 1 && code.substr(0, prefix.size()) == prefix &&
                    code.back() >= first && code.back() <= last;
    return at ? code.back() : 0;
  };
  if (char c = place("Key", 'A', 'Z')) return c;
  if (char c = place("Digit", '0', '9')) return c;
  if (char c = place("Numpad", '0', '9')) return kNumpad0 + (c - '0');
  if (key.size() == 1) {
    if (std::optional<TypingKey> typing = KeyForCharacter(key[0])) return typing->vk;
  }
  return 0;
}

}  // namespace

KeyInput BrowserKeyInput(std::string_view key, std::string_view code, bool released) {
  KeyInput input;
  input.vk = VirtualKey(key, code);
  input.released = released;
  if (IsCharacter(key)) input.text = key;
  return input;
}

}  // namespace bomp::platform
