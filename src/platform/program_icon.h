// ProgramIcon: a blue and a red piece over the two bins, on the game's black.
// One table of rectangles on a 32 x 32 grid gives the 32 x 32 and 16 x 16
// pictures (the window icon and the installed PNGs), the scalable SVG and
// the Windows icon file's pictures (src/tools/write_ico.cpp).
#pragma once

#include <string>

#include "platform/image.h"

namespace bomp::platform {

// The icon drawn `size` pixels square; size is 16 or 32 (other sizes scale
// the grid by size / 32, nearest pixel).
Image ProgramIcon(int size);

// The same picture as an SVG document.
std::string ProgramIconSvg();

}  // namespace bomp::platform
