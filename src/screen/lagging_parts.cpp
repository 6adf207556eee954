#include "screen/lagging_parts.h"

#include <algorithm>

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

// Copies one part from the backing into the window image.
void CopyPart(WindowData& window, const PixelBox& part) {
  const ScreenState& s = window.state;
  const int offsetX = s.horizontalScroll * s.cellWidth, offsetY = s.verticalScroll * s.cellHeight;
  Image& shown = window.shown;
  const Image& backing = window.backing;
  const int left = std::max({part.left, offsetX, 0});
  const int right = std::min({part.right, offsetX + shown.width - 1, backing.width - 1});
  const int top = std::max({part.top, offsetY, 0});
  const int bottom = std::min({part.bottom, offsetY + shown.height - 1, backing.height - 1});
  if (left > right) return;
  for (int y = top; y <= bottom; ++y) {
    std::copy_n(backing.row(y) + left, right - left + 1, shown.row(y - offsetY) + (left - offsetX));
  }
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
  const ScreenState& s = window.state;
  const int offsetX = s.horizontalScroll * s.cellWidth, offsetY = s.verticalScroll * s.cellHeight;
  const Image& shown = window.shown;
  const Image& backing = window.backing;
  auto copy = [&](const Image& from, const PixelBox& box, int dx, int dy) {
    for (int y = box.top; y <= box.bottom; ++y) {
      std::copy_n(from.row(y + dy) + box.left + dx, box.right - box.left + 1,
                  into + static_cast<std::size_t>(y - part.top) * stride + (box.left - part.left));
    }
  };
  // Where the backing can serve the window image: inside both.
  const PixelBox served = Intersect({-offsetX, -offsetY, backing.width - 1 - offsetX, backing.height - 1 - offsetY},
                                    {0, 0, shown.width - 1, shown.height - 1});
  const LaggingParts& lagging = window.lagging;
  bool whole = false;
  for (int i = 0; i < lagging.count && !whole; ++i) {
    const PixelBox box = {lagging.boxes[i].left - offsetX, lagging.boxes[i].top - offsetY,
                          lagging.boxes[i].right - offsetX, lagging.boxes[i].bottom - offsetY};
    whole = Contains(Intersect(box, served), part);
  }
  if (!whole) copy(shown, part, 0, 0);
  for (int i = 0; i < lagging.count; ++i) {
    const PixelBox box = {lagging.boxes[i].left - offsetX, lagging.boxes[i].top - offsetY,
                          lagging.boxes[i].right - offsetX, lagging.boxes[i].bottom - offsetY};
    const PixelBox over = Intersect(Intersect(box, served), part);
    if (!over.empty()) copy(backing, over, offsetX, offsetY);
  }
}

Image& WindowImage(WindowData& window) {
  SettleWindowImage(window);
  return window.shown;
}

}  // namespace bomp::screen
