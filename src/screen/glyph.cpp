#include "screen/glyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H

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

// Converts the rows of a one-bit bitmap into runs of set pixels.
void CollectSpans(const FT_Bitmap& bitmap, GlyphImage& image) {
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    int start = -1;
    for (unsigned x = 0; x <= bitmap.width; ++x) {
      bool set = x < bitmap.width && (row[x >> 3] & (0x80 >> (x & 7)));
      if (set && start < 0) start = static_cast<int>(x);
      if (!set && start >= 0) {
        image.spans.push_back({static_cast<std::int32_t>(y), start, static_cast<std::int32_t>(x)});
        start = -1;
      }
    }
  }
}

GlyphImage Rasterise(const Font& font, char32_t code, int halfWidth, int height, bool wide) {
  GlyphImage image;
  image.width = wide ? 2 * halfWidth : halfWidth;
  image.height = height;
  FT_Face face = font.face;
  FT_UInt index = code ? FT_Get_Char_Index(face, code) : 0;
  if (index == 0 || image.width <= 0 || height <= 0) return image;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return image;
  FT_Outline& outline = face->glyph->outline;
  // Font units to 26.6 pixels, x and y each fitted to the box.
  const double unitsHigh = font.ascent + font.descent;
  FT_Matrix scale;
  scale.xx = static_cast<FT_Fixed>(64.0 * 65536.0 * halfWidth / font.halfAdvance + 0.5);
  scale.yy = static_cast<FT_Fixed>(64.0 * 65536.0 * height / unitsHigh + 0.5);
  scale.xy = scale.yx = 0;
  FT_Outline_Transform(&outline, &scale);
  // The bitmap's bottom-left corner is the outline's origin: lift the
  // baseline to the scaled descent above the box's bottom.
  FT_Outline_Translate(&outline, 0, static_cast<FT_Pos>(64.0 * height * font.descent / unitsHigh + 0.5));

  const int pitch = (image.width + 7) / 8;
  std::vector<unsigned char> bits(static_cast<std::size_t>(pitch) * height, 0);
  FT_Bitmap bitmap;
  FT_Bitmap_Init(&bitmap);
  bitmap.rows = static_cast<unsigned>(height);
  bitmap.width = static_cast<unsigned>(image.width);
  bitmap.pitch = pitch;
  bitmap.buffer = bits.data();
  bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
  bitmap.num_grays = 2;
  if (FT_Outline_Get_Bitmap(face->glyph->library, &outline, &bitmap) == 0) CollectSpans(bitmap, image);
  return image;
}

}  // namespace

const GlyphImage& GetGlyph(const Font& font, char32_t code, int halfWidth, int height, bool wide) {
  halfWidth = std::clamp(halfWidth, 0, wide ? kMaxGlyphBox / 2 : kMaxGlyphBox);
  height = std::clamp(height, 0, kMaxGlyphBox);
  GlyphCache& cache = Cache();
  const GlyphKey key{font.id, code, halfWidth, height, wide};
  if (auto found = cache.images.find(key); found != cache.images.end()) return found->second;
  GlyphImage image = Rasterise(font, code, halfWidth, height, wide);
  if (cache.images.size() >= kMaxCachedGlyphs || cache.spans + image.spans.size() > kMaxCachedSpans) cache.Clear();
  cache.spans += image.spans.size();
  return cache.images.emplace(key, std::move(image)).first->second;
}

void ForgetGlyphs() { Cache().Clear(); }

}  // namespace bomp::screen
