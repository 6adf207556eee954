// The script's key and wait operations on the main window's key queue.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/key_queue.h"
#include "screen/window_data.h"

namespace bomp::frame {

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
