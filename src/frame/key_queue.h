// The queue of key bytes of the main window, filled by its key messages and
// emptied by the script's key operations (frame/keys.h).
#pragma once

#include <array>
#include <cstdint>

namespace bomp::frame {

struct KeyQueue {
  std::uint8_t readPosition = 0;
  std::uint8_t writePosition = 0;
  std::uint16_t modifiers = 0;  // bit 0 Shift, bit 1 Ctrl
  std::array<std::uint8_t, 256> ring{};
};

// Ring operations. The ring holds at most 255 bytes; a byte that does not fit
// is dropped with the default beep.
void PutKey(KeyQueue& queue, std::uint8_t code);
bool HasKey(const KeyQueue& queue);
void ClearKeys(KeyQueue& queue);

}  // namespace bomp::frame
