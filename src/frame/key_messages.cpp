#include "frame/key_messages.h"

#include <array>
#include <utility>

#include "frame/keys.h"
#include "frame/run_state.h"
#include "platform/platform.h"

namespace bomp::frame {
namespace {

constexpr std::uint16_t kShiftBit = 1, kCtrlBit = 2;

// Keys that give no character message and the codes they put into the queue.
// Home is 11, or 12 while Shift is held.
constexpr std::array<std::pair<int, std::uint8_t>, 12> kKeyCodes{{
    {platform::vk::Clear, 12},
    {platform::vk::Prior, 19},
    {platform::vk::Next, 20},
    {platform::vk::End, 21},
    {platform::vk::Home, 11},
    {platform::vk::Left, 29},
    {platform::vk::Up, 30},
    {platform::vk::Right, 28},
    {platform::vk::Down, 31},
    {platform::vk::Execute, 13},
    {platform::vk::Insert, 18},
    {platform::vk::Delete, 4},
}};

std::uint16_t ModifierBit(int virtualKey) {
  if (virtualKey == platform::vk::Shift) return kShiftBit;
  if (virtualKey == platform::vk::Control) return kCtrlBit;
  return 0;
}

}  // namespace

void OnKeyDown(screen::WindowData& /*window*/, int virtualKey) {
  KeyQueue& keys = State().keys;
  if (std::uint16_t bit = ModifierBit(virtualKey)) {
    keys.modifiers |= bit;
    return;
  }
  // F1 to F12 put their assigned texts; this program assigns none.
  for (const auto& [key, code] : kKeyCodes) {
    if (key != virtualKey) continue;
    bool shiftedHome = key == platform::vk::Home && (keys.modifiers & kShiftBit);
    PutKey(keys, shiftedHome ? 12 : code);
    return;
  }
}

void OnKeyUp(screen::WindowData& /*window*/, int virtualKey) {
  State().keys.modifiers &= static_cast<std::uint16_t>(~ModifierBit(virtualKey));
}

void OnChar(screen::WindowData& /*window*/, int code) {
  std::uint8_t byte = static_cast<std::uint8_t>(code & 0xFF);
  if (byte == 3) State().breakRequest = true;
  PutKey(State().keys, byte);
}

}  // namespace bomp::frame
