// Parts of the window image that lag behind the drawing.
//
// The window image is the backing (moved by the scroll offsets) with the
// cell text over it: outside the text's ink the two are the same. Drawing
// there changes both alike, so it goes into the backing alone and its box is
// noted as a lagging part; so does a filled box drawn in the copy mode
// anywhere, as it sets every pixel it covers, the text's included. The
// window pixels of a part are copied from the backing only when somebody is
// to see them: a backend about to read the image, text drawn onto the
// window, a shot. Drawing that stays inside a lagging part keeps the two the
// same there and goes into the backing alone too. Any other drawing (over
// the text's ink) first brings the parts it touches up to date and then goes
// into both images. What anybody sees is exactly what drawing into both
// images at once would have made.
//
// The parts hold for the scroll offsets and window image size they were noted
// under: every change of those repaints the whole image, which forgets them
// and notes the text's ink anew.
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

// The window image, brought up to date: for readers of its pixels.
Image& WindowImage(WindowData& window);

// Forgets the lagging parts: the whole window image has just been made
// anew, the text layer over the backing; its ink is noted anew.
void ForgetLaggingParts(WindowData& window);

// Cell text drawn onto the window image alone: columns first .. end - 1 of
// text row `row`.
void NoteTextInk(WindowData& window, int row, int first, int end);
// Text rows first .. end - 1 made the backing's again, all their width.
void ForgetTextInk(WindowData& window, int first, int end);
// The window image changed on its own anywhere (its text scrolled, a clear
// in its own coordinates): until the next repaint nothing lags but boxes
// that cover.
void NoteWindowChangedAlone(WindowData& window);

// For tests: false makes every drawing go into both images at once.
void SetWindowImageLags(bool lags);

}  // namespace bomp::screen
