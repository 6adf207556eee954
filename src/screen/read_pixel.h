// Reading back the colour of one pixel of the graphics layer.
#pragma once

#include <cstdint>

namespace bomp::screen {

// The ColourCode of pixel (x, y) of the BackingBitmap (mode 1), or only
// whether it is background (0) or not (-1) (mode 0). x and y are taken as
// unsigned 16-bit values; a pixel outside the view gives 0, a background
// pixel 0, a colour of no palette entry -1. Errors 1000, 1002, 5 (mode), 7.
std::int16_t ReadPixelColour(std::int32_t target, std::int32_t x, std::int32_t y, std::int16_t mode);

}  // namespace bomp::screen
