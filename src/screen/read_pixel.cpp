/*
 * Reads a pixel from the backing, not the window image, after resolving the window, checking the
 * mode and acquiring the surface, and turns its colour into a palette code.
 */
#include "screen/read_pixel.h"

#include "errors/raise.h"
#include "screen/operations.h"
#include "screen/palette.h"
#include "screen/screen_window.h"

namespace bomp::screen {

std::int16_t ReadPixelColour(std::int32_t target, std::int32_t x, std::int32_t y, std::int16_t mode) {
  // The lookup may report details 1 to 3, so the mode check continues at 4.
  WindowData* window = ResolveTarget(target, errors::Detail(op::kReadPixelColour, 1));
  if (!window) return 0;
  if (mode != 0 && mode != 1) {
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(op::kReadPixelColour, 4));
    return 0;
  }
  const ScreenState& s = ReadState(*window);
  const auto pair = AcquireSurface(*window, s);
  if (!pair) {
    errors::RaiseRuntimeError(errors::kOutOfMemory, errors::Detail(op::kReadPixelColour, 6));
    return 0;
  }
  // A coordinate of -1 becomes 65535, and 65536 wraps to 0.
  const int px = static_cast<std::uint16_t>(x), py = static_cast<std::uint16_t>(y);
  const PixelBox& view = pair->clip;
  // The bounds are inclusive and must be tested before the backing is indexed.
  if (px < view.left || px > view.right || py < view.top || py > view.bottom) return 0;
  const int code = MatchGraphicsColour(s, window->backing.at(px, py));
  if (code == s.backgroundColour) return 0;
  if (mode == 0) return -1;
  return code == 16 ? -1 : static_cast<std::int16_t>(code);
}

}  // namespace bomp::screen
