// Parts of the window image that lag behind the drawing.
//
// A filled box drawn in the copy mode sets every pixel it covers, in the
// BackingBitmap and in the window image alike: afterwards the window image
// equals the backing there (moved by the scroll offsets). Such a box goes into
// the backing alone and is noted as a lagging part; its window pixels are
// copied from the backing only when somebody is to see them: a backend about
// to read the image, text drawn onto the window, a shot. Drawing that stays
// inside a lagging part keeps that equality when it goes into the backing
// alone; drawing that reaches outside first brings the parts it touches up to
// date and then goes into both images. What anybody sees is exactly what
// drawing into both images at once would have made.
//
// The parts hold for the scroll offsets and window image size they were noted
// under: every change of those repaints the whole image, which forgets them.
#pragma once

#include "screen/surface.h"

namespace bomp::screen {

// Whether a draw that changes no window pixel outside `drawn` (surface
// coordinates) must also be drawn into the window image of `pair`; false when
// the window image is left to lag there. `covers`: the draw sets every pixel
// of `drawn` whatever was under it. Asked before the draw changes the
// backing: the parts it brings up to date are copied from it.
bool WindowTakesDraw(const SurfacePair& pair, PixelBox drawn, bool covers);

// Brings every lagging part of the window image up to date.
void SettleWindowImage(WindowData& window);

// Writes the up-to-date pixels of `part` of the window image (its own
// coordinates, inside it) to `into`, rows `stride` pixels apart, without
// bringing the image up to date: the lagging parts come from the backing.
void ReadWindowPart(const WindowData& window, PixelBox part, Pixel* into, std::size_t stride);

// The window image, brought up to date: for readers of its pixels.
Image& WindowImage(WindowData& window);

// Forgets the lagging parts: the whole window image has just been made anew.
inline void ForgetLaggingParts(WindowData& window) { window.lagging.count = 0; }

// For tests: false makes every drawing go into both images at once.
void SetWindowImageLags(bool lags);

}  // namespace bomp::screen
