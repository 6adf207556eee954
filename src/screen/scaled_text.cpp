#include "screen/scaled_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>

#include "data/strings.h"
#include "errors/raise.h"
#include "screen/fonts.h"
#include "screen/glyph.h"
#include "screen/glyph_draw.h"
#include "screen/lagging_parts.h"
#include "screen/sjis.h"
#include "screen/draw_line.h"
#include "screen/screen_window.h"
#include "screen/surface.h"

namespace bomp::screen {
namespace {

// The checks of DrawText, in the order it makes them.
enum Check : std::uint32_t {
  kCheckTextCopy = 1,      // 7: no memory for the copy of the text
  kCheckNoWindow = 2,      // 1000 (2), 1002 (3), 1000 for a window gone (4)
  kCheckState = 5,         // 27
  kCheckColour = 6,        // 5
  kCheckDirectionLow = 7,  // 5
  kCheckDirectionHigh = 8, // 5
  kCheckRelative = 9,      // 6
  kCheckMapPoint = 10,     // 6
  kCheckSurface = 11,      // 7
  kCheckFont = 12,         // 7: no face to draw with
};

constexpr std::uint32_t Detail(Check check) { return errors::Detail(kDrawTextOperation, check); }

// One character of the text: its code point and whether it takes a double box.
struct TextChar {
  char32_t code;
  bool wide;
};

// Splits the bytes up to the first zero byte into characters; a lead byte
// with a nonzero byte after it forms a pair.
template <typename Visit>
void ForEachChar(std::string_view bytes, Visit visit) {
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
    auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (IsSjisLeadByte(byte) && i + 1 < bytes.size() && bytes[i + 1] != '\0') {
      visit(TextChar{DecodeSjisPair(byte, static_cast<std::uint8_t>(bytes[i + 1])), true});
      ++i;
    } else {
      visit(TextChar{DecodeSjisByte(byte), false});
    }
  }
}

// A box side from a scale: the scale's magnitude times the base side, held
// to `limit` (the largest box the rasteriser makes).
int BoxSide(std::int32_t scale, int base, int limit) {
  long long side = std::llabs(static_cast<long long>(scale)) * base;
  return static_cast<int>(std::min<long long>(side, limit));
}

// Anchors this far off the surface draw nothing whatever the text: holding
// them here keeps the pixel arithmetic inside int.
constexpr int kFarOff = 1 << 28;
int HoldFarOff(long long value) { return static_cast<int>(std::clamp<long long>(value, -kFarOff, kFarOff)); }

// Draws into the BackingBitmap and the window image of a surface pair at the
// same surface coordinates: `draw(image, offsetX, offsetY, clip)` adds the
// offsets to them and keeps within the clip (in the image's coordinates).
template <typename Draw>
void DrawIntoBoth(const SurfacePair& pair, Draw draw) {
  auto clipOf = [](PixelBox box, int dx, int dy) {
    return ClipRect{box.left + dx, box.top + dy, box.right + 1 + dx, box.bottom + 1 + dy};
  };
  if (!pair.clip.empty()) draw(*pair.backing, 0, 0, clipOf(pair.clip, 0, 0));
  if (pair.window && !pair.windowClip.empty())
    draw(*pair.window, -pair.offsetX, -pair.offsetY, clipOf(pair.windowClip, -pair.offsetX, -pair.offsetY));
}

// The surface box of the pixels an unturned glyph at (x, y) of the surface
// may change: its ink, or its whole box when drawn on a box of its own.
PixelBox GlyphBox(const GlyphImage& glyph, long long x, long long y, bool wholeBox) {
  auto hold = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -kFarOff, kFarOff)); };
  if (wholeBox) return {hold(x), hold(y), hold(x + glyph.width - 1), hold(y + glyph.height - 1)};
  return {hold(x + glyph.inkLeft), hold(y + glyph.inkTop), hold(x + glyph.inkRight), hold(y + glyph.inkBottom)};
}

}  // namespace

void DrawText(std::int32_t target, std::int16_t relative, float x, float y, std::int32_t hscale,
              std::int32_t vscale, std::int16_t colour, float direction, std::int16_t function,
              std::int32_t given) {
  // Taken before anything else; the value's destructor releases it on every path.
  data::StringValue text = data::TakeString();
  std::string buffer;
  try {
    buffer.reserve(text.size() + 2);
  } catch (const std::bad_alloc&) {
    errors::RaiseRuntimeError(errors::kOutOfMemory, Detail(kCheckTextCopy));
    return;
  }
  buffer.assign(text);
  buffer.push_back('\0');

  WindowData* window = ResolveTarget(target, Detail(kCheckNoWindow));
  if (!window) return;
  const ScreenState& state = ReadState(*window);

  if (function == kFunctionDefault) function = static_cast<std::int16_t>(state.defaultFunction);
  const bool reset = function == kFunctionReset;
  Pixel textRgb = reset ? state.backgroundRgb : state.foregroundRgb;
  if (given & 1) {
    if (static_cast<std::uint16_t>(colour) > 15) {
      errors::RaiseRuntimeError(errors::kBadArgument, Detail(kCheckColour));
      return;
    }
    if (!reset) textRgb = state.graphicsPalette[static_cast<std::uint16_t>(colour)];
  }
  if (!(direction >= 0.0f)) {
    errors::RaiseRuntimeError(errors::kBadArgument, Detail(kCheckDirectionLow));
    return;
  }
  if (direction >= 4.0f) {
    errors::RaiseRuntimeError(errors::kBadArgument, Detail(kCheckDirectionHigh));
    return;
  }
  if (relative != 0) {
    x += state.lastX;
    y += state.lastY;
    if (!std::isfinite(x) || !std::isfinite(y)) {
      errors::RaiseRuntimeError(errors::kOverflow, Detail(kCheckRelative));
      return;
    }
  }
  if (text.empty()) return;

  const std::optional<std::int32_t> mappedX = MapCoordinate(x), mappedY = MapCoordinate(y);
  if (!mappedX || !mappedY) {
    errors::RaiseRuntimeError(errors::kOverflow, Detail(kCheckMapPoint));
    return;
  }
  const std::int32_t px = *mappedX, py = *mappedY;
  const std::optional<SurfacePair> surface = AcquireSurface(*window, state);
  if (!surface) {
    errors::RaiseRuntimeError(errors::kOutOfMemory, Detail(kCheckSurface));
    return;
  }
  const Font* font = GetFont(FontRole::kScaled);
  if (!font) {
    errors::RaiseRuntimeError(errors::kOutOfMemory, Detail(kCheckFont));
    return;
  }

  // The character box. A scale of 0 takes one base cell for the height and,
  // for the width, the face's own proportion at that height.
  const int height = vscale == 0 ? state.cellHeight : BoxSide(vscale, state.cellHeight, kMaxGlyphBox);
  const int halfWidth =
      hscale != 0 ? BoxSide(hscale, state.cellWidth, kMaxGlyphBox / 2)
                  : static_cast<int>(std::lround(static_cast<double>(height) * font->halfAdvance /
                                                 (font->ascent + font->descent)));
  const int tenths = static_cast<int>(std::lround(900.0 * direction));
  const bool invert = function == kFunctionInvert;
  // Invert draws opaquely: the glyphs in the background colour on boxes of
  // the text colour. Every other function draws the glyphs alone.
  const Pixel glyphRgb = invert ? state.backgroundRgb : textRgb;

  // Unturned text stays within the boxes of its glyphs: their extent in
  // the backing, whose clip holds the window image's.
  const bool unturned = tenths % 3600 == 0;
  long long drawnRight = -1, drawnBottom = -1;
  PixelBox inked;  // the surface pixels the glyphs may change, as the backing took them
  DrawIntoBoth(*surface, [&](Image& image, int offsetX, int offsetY, ClipRect clip) {
    const int ax = HoldFarOff(static_cast<long long>(px) + offsetX);
    const int ay = HoldFarOff(static_cast<long long>(py) + offsetY);
    const bool backing = &image == surface->backing;
    int pen = 0;
    if (unturned) {
      // The window image takes the text unless it lags all over its ink.
      // Text pixels are set, never combined, so a part of the window image
      // brought up to date from the backing drawn already ends the same.
      if (!backing && !WindowTakesDraw(*surface, inked, false)) return;
      ForEachChar(buffer, [&](TextChar c) {
        if (pen > kFarOff || ax + pen >= clip.x1) return;  // the rest lies beyond the clip
        // Each image is drawn before the next is looked up (the cache may renew).
        const GlyphImage& glyph = GetGlyph(*font, c.code, halfWidth, height, c.wide);
        if (invert) FillImageRect(image, ax + pen, ay, ax + pen + glyph.width, ay + glyph.height, textRgb, clip);
        DrawGlyph(image, glyph, ax + pen, ay, glyphRgb, clip);
        if (backing) inked = Union(inked, GlyphBox(glyph, static_cast<long long>(px) + pen, py, invert));
        pen += glyph.width;
        if (backing) {
          drawnRight = static_cast<long long>(ax) + pen - 1;
          drawnBottom = std::max(drawnBottom, static_cast<long long>(ay) + glyph.height - 1);
        }
      });
    } else {
      // Turned text may reach anywhere: the window image is brought up to date first.
      if (!backing) SettleWindowImage(*surface->owner);
      const TextTurn turn = TextTurn::Make(ax, ay, tenths);
      const std::optional<Pixel> box = invert ? std::optional<Pixel>(textRgb) : std::nullopt;
      ForEachChar(buffer, [&](TextChar c) {
        if (pen > kFarOff) return;
        const GlyphImage& glyph = GetGlyph(*font, c.code, halfWidth, height, c.wide);
        DrawTurnedGlyph(image, glyph, pen, turn, glyphRgb, box, clip);
        pen += glyph.width;
      });
    }
  });

  // The LastPoint is all the drawing changes of the state.
  window->state.lastX = x;
  window->state.lastY = y;
  if (!unturned) {
    ReleaseSurface(*surface);
    return;
  }
  auto within = [](long long v, int lo, int hi) {
    return static_cast<int>(std::clamp<long long>(v, lo - 1LL, hi + 1LL));
  };
  const PixelBox& clip = surface->clip;
  ReleaseSurface(*surface, {within(px, clip.left, clip.right), within(py, clip.top, clip.bottom),
                            within(drawnRight, clip.left, clip.right),
                            within(drawnBottom, clip.top, clip.bottom)});
}

}  // namespace bomp::screen
