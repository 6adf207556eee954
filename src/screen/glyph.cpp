/*
 * Turns characters into runs of set pixels and keeps the results in one process-wide cache. A
 * request is first held to the size limits, then looked up by font id, code and box; only a miss
 * rasterises. The cache takes no lock, and a miss may empty it, which ends every reference handed
 * out before.
 */
#include "screen/glyph.h"

#include <algorithm>
#include <unordered_map>

namespace bomp::screen {
namespace {

struct GlyphKey {
  int fontId;
  char32_t code;
  int halfWidth, height;
  bool wide;
  bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& key) const {
    std::size_t h = key.code;
    h = h * 1000003u ^ static_cast<std::size_t>(key.fontId);
    h = h * 1000003u ^ static_cast<std::size_t>(key.halfWidth);
    h = h * 1000003u ^ static_cast<std::size_t>(key.height);
    return h * 2 + (key.wide ? 1 : 0);
  }
};

// Bounds on the cache: past either, it starts afresh.
constexpr std::size_t kMaxCachedGlyphs = 8192;
constexpr std::size_t kMaxCachedSpans = std::size_t{1} << 22;  // about 48 MiB

struct GlyphCache {
  std::unordered_map<GlyphKey, GlyphImage, GlyphKeyHash> images;
  std::size_t spans = 0;
  void Clear() {
    images.clear();
    spans = 0;
  }
};

GlyphCache& Cache() {
  static GlyphCache cache;
  return cache;
}

// The image of a glyph as runs of set pixels, from its one-bit bitmap.
GlyphImage Rasterise(const Font& font, char32_t code, int halfWidth, int height, bool wide) {
  GlyphImage image;
  image.width = wide ? 2 * halfWidth : halfWidth;
  image.height = height;
  if (!code) return image;
  const platform::GlyphBitmap bitmap = platform::RasteriseGlyph(font, code, halfWidth, image.width, height);
  if (bitmap.bits.empty()) return image;
  for (int y = 0; y < bitmap.height; ++y) {
    int start = -1;
    // Runs one column past the bitmap so that a run touching the right edge is closed: width 8
    // with pixels 5 to 7 set gives x0 = 5, x1 = 8.
    for (int x = 0; x <= bitmap.width; ++x) {
      bool set = x < bitmap.width && bitmap.Set(x, y);
      if (set && start < 0) start = x;
      if (!set && start >= 0) {
        image.spans.push_back({y, start, x});
        start = -1;
      }
    }
  }
  // Spans were added row by row, so the first and last give the ink's top and bottom; left and
  // right need the scan.
  if (!image.spans.empty()) {
    image.inkLeft = image.width;
    image.inkTop = image.spans.front().y;
    image.inkBottom = image.spans.back().y;
    for (const GlyphSpan& span : image.spans) {
      image.inkLeft = std::min(image.inkLeft, span.x0);
      image.inkRight = std::max(image.inkRight, span.x1 - 1);
    }
  }
  return image;
}

}  // namespace

const GlyphImage& GetGlyph(const Font& font, char32_t code, int halfWidth, int height, bool wide) {
  // Clamped before the key is built, so oversized requests share one entry: wide with 3000 becomes
  // 2048, a box 4096 across.
  halfWidth = std::clamp(halfWidth, 0, wide ? kMaxGlyphBox / 2 : kMaxGlyphBox);
  height = std::clamp(height, 0, kMaxGlyphBox);
  GlyphCache& cache = Cache();
  const GlyphKey key{font.id, code, halfWidth, height, wide};
  if (auto found = cache.images.find(key); found != cache.images.end()) return found->second;
  GlyphImage image = Rasterise(font, code, halfWidth, height, wide);
  if (cache.images.size() >= kMaxCachedGlyphs || cache.spans + image.spans.size() > kMaxCachedSpans) cache.Clear();
  // Counted before the move below empties the image's spans.
  cache.spans += image.spans.size();
  return cache.images.emplace(key, std::move(image)).first->second;
}

void ForgetGlyphs() { Cache().Clear(); }

// Keys hold the font id, not the face, so images left behind could be served for another face
// given the same id.
void UnloadFonts() {
  ForgetGlyphs();
  platform::UnloadFonts();
}

}  // namespace bomp::screen
