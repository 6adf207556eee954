// The key queue of the main window and the script's key and wait operations.
#pragma once

#include <cstdint>
#include <optional>

#include "screen/window_data.h"

namespace bomp::frame {

// Ring operations. The ring holds at most 255 bytes; a byte that does not fit
// is dropped with the default beep.
void PutKey(screen::KeyQueue& queue, std::uint8_t code);
bool HasKey(const screen::KeyQueue& queue);
void ClearKeys(screen::KeyQueue& queue);

// The oldest waiting byte without waiting, or nothing. The break character 3
// ends the run through CheckBreak.
std::optional<std::uint8_t> TakeKey(screen::WindowData& window);

// The oldest byte of the main window's queue, waiting (blocked in the
// platform's event wait) while the queue is empty. Nothing when the window
// went away meanwhile. The break character 3 ends the run through CheckBreak.
std::optional<std::uint8_t> WaitKey();

// Script operations; their results go onto the string operand stack.
void InkeyString(std::int32_t window);
void InputChars(std::int32_t window, std::uint32_t count);
void Pause(std::int32_t n);

}  // namespace bomp::frame
