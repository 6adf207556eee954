#include "screen/lagging_parts.h"

#include <algorithm>
#include <array>

namespace bomp::screen {
namespace {

bool g_lags = true;

bool Contains(const PixelBox& outer, const PixelBox& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

bool Overlap(const PixelBox& a, const PixelBox& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Whether the union of a and b is itself a box: the same columns with rows
// that meet or overlap, or the same rows with columns that do.
bool UnionIsABox(const PixelBox& a, const PixelBox& b) {
  if (a.left == b.left && a.right == b.right) return a.top <= b.bottom + 1 && b.top <= a.bottom + 1;
  if (a.top == b.top && a.bottom == b.bottom) return a.left <= b.right + 1 && b.left <= a.right + 1;
  return false;
}

// The scroll offsets: window image pixel (x, y) shows backing pixel
// (x + offset.x, y + offset.y).
struct Offset {
  int x, y;
};

Offset OffsetOf(const WindowData& window) {
  const ScreenState& s = window.state;
  return {s.horizontalScroll * s.cellWidth, s.verticalScroll * s.cellHeight};
}

// A lagging part in window image coordinates, held to where both images
// have pixels: what copying it from the backing brings up to date.
PixelBox ServedBox(const WindowData& window, Offset offset, const PixelBox& part) {
  const PixelBox moved{part.left - offset.x, part.top - offset.y, part.right - offset.x, part.bottom - offset.y};
  const Image& backing = window.backing;
  return Intersect(Intersect(moved, {0, 0, window.shown.width - 1, window.shown.height - 1}),
                   {-offset.x, -offset.y, backing.width - 1 - offset.x, backing.height - 1 - offset.y});
}

// Copies `box` (window image coordinates, served by the backing) from the
// backing to `into`, where window image pixel (x0, y0) goes to into[0].
void CopyFromBacking(const WindowData& window, Offset offset, const PixelBox& box, Pixel* into,
                     std::size_t stride, int x0, int y0) {
  for (int y = box.top; y <= box.bottom; ++y) {
    std::copy_n(window.backing.row(y + offset.y) + box.left + offset.x, box.right - box.left + 1,
                into + static_cast<std::size_t>(y - y0) * stride + (box.left - x0));
  }
}

// Copies one part from the backing into the window image.
void CopyPart(WindowData& window, const PixelBox& part) {
  const Offset offset = OffsetOf(window);
  const PixelBox box = ServedBox(window, offset, part);
  if (box.empty()) return;
  CopyFromBacking(window, offset, box, window.shown.pixels.data(),
                  static_cast<std::size_t>(window.shown.width), 0, 0);
}

void RemovePart(LaggingParts& lagging, int i) { lagging.boxes[i] = lagging.boxes[--lagging.count]; }

// Notes `box` as lagging, joining it to a part it extends into one box.
void AddPart(WindowData& window, const PixelBox& box) {
  LaggingParts& lagging = window.lagging;
  for (int i = 0; i < lagging.count;) {
    if (Contains(box, lagging.boxes[i])) {
      RemovePart(lagging, i);
    } else if (UnionIsABox(lagging.boxes[i], box)) {
      lagging.boxes[i] = Union(lagging.boxes[i], box);
      return;
    } else {
      ++i;
    }
  }
  if (lagging.count == LaggingParts::kCapacity) SettleWindowImage(window);
  lagging.boxes[lagging.count++] = box;
}

}  // namespace

void SetWindowImageLags(bool lags) { g_lags = lags; }

bool WindowTakesDraw(const SurfacePair& pair, PixelBox drawn, bool covers) {
  if (!pair.window) return false;
  const PixelBox box = Intersect(drawn, pair.windowClip);
  if (box.empty()) return false;
  if (!pair.owner || !g_lags) return true;  // bare images, drawn into as they are
  WindowData& window = *pair.owner;
  LaggingParts& lagging = window.lagging;
  for (int i = 0; i < lagging.count; ++i) {
    if (Contains(lagging.boxes[i], box)) return false;
  }
  if (covers) {
    AddPart(window, box);
    return false;
  }
  for (int i = 0; i < lagging.count;) {
    if (Overlap(lagging.boxes[i], box)) {
      CopyPart(window, lagging.boxes[i]);
      RemovePart(lagging, i);
    } else {
      ++i;
    }
  }
  return true;
}

void SettleWindowImage(WindowData& window) {
  LaggingParts& lagging = window.lagging;
  if (lagging.count == 0) return;
  for (int i = 0; i < lagging.count; ++i) CopyPart(window, lagging.boxes[i]);
  lagging.count = 0;
}

void ReadWindowPart(const WindowData& window, PixelBox part, Pixel* into, std::size_t stride) {
  const Offset offset = OffsetOf(window);
  const LaggingParts& lagging = window.lagging;
  std::array<PixelBox, LaggingParts::kCapacity> served;
  bool whole = false;
  for (int i = 0; i < lagging.count; ++i) {
    served[i] = Intersect(ServedBox(window, offset, lagging.boxes[i]), part);
    whole = whole || Contains(served[i], part);
  }
  // The window image where no lagging part serves the whole of it, the
  // lagging parts over it from the backing.
  if (!whole) {
    for (int y = part.top; y <= part.bottom; ++y) {
      std::copy_n(window.shown.row(y) + part.left, part.right - part.left + 1,
                  into + static_cast<std::size_t>(y - part.top) * stride);
    }
  }
  for (int i = 0; i < lagging.count; ++i) {
    if (!served[i].empty()) CopyFromBacking(window, offset, served[i], into, stride, part.left, part.top);
  }
}

Image& WindowImage(WindowData& window) {
  SettleWindowImage(window);
  return window.shown;
}

}  // namespace bomp::screen
