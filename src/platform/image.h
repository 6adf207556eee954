// A plain 32-bit pixel image: the currency of every picture that crosses the
// platform boundary (the window image, clipboard images, screenshots).
#pragma once

#include <cstdint>
#include <vector>

namespace bomp::platform {

// One pixel: 0xFFRRGGBB. The top byte is always 0xFF, so an image can be
// handed to a toolkit as opaque RGB without conversion and two pixels of the
// same colour compare equal as integers.
using Pixel = std::uint32_t;

constexpr Pixel MakePixel(unsigned r, unsigned g, unsigned b) {
  return 0xFF000000u | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row-major, width * height entries

  Image() = default;
  Image(int w, int h, Pixel fill = MakePixel(0, 0, 0))
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Pixel* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const Pixel* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

// Writes an image as a PNG file; false when the file cannot be written.
bool SavePng(const Image& image, const char* path);

}  // namespace bomp::platform
