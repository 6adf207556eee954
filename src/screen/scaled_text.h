// Scaled text: a string drawn into the graphics layer (the BackingBitmap and
// the window image alike) with the Mincho face stretched to whole multiples
// of the base character box.
#pragma once

#include <cstdint>

namespace bomp::screen {

// Operation number of DrawText in error details.
constexpr std::uint32_t kDrawTextOperation = 0x44;

// Draws the string on top of the string stack (taken first, released on
// every path) with the top-left of its first character box at (x, y), or at
// that offset from the LastPoint when `relative` is nonzero. A single-byte
// character's box is hscale x bw wide and a double-byte one twice that,
// vscale x bh high (bw x bh: the text cell). `colour` (a graphics palette
// code) counts when bit 0 of `given` is set, else the foreground colour;
// `direction` d (0 <= d < 4) turns the baseline by 90 x d degrees
// counter-clockwise; `function` -1 is the window's default. The LastPoint
// becomes the resolved (x, y) unless the text is empty.
void DrawText(std::int32_t target, std::int16_t relative, float x, float y, std::int32_t hscale,
              std::int32_t vscale, std::int16_t colour, float direction, std::int16_t function,
              std::int32_t given);

}  // namespace bomp::screen
