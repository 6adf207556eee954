#include "platform/program_icon.h"

#include <array>

namespace bomp::platform {
namespace {

// On the 32-unit grid, every edge on an even unit so that the 16-pixel
// picture stays sharp. Later rectangles paint over earlier ones.
struct IconRect {
  int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
  Pixel colour;
};

constexpr Pixel kBlack = MakePixel(0, 0, 0);
constexpr Pixel kBin = MakePixel(192, 192, 192);
constexpr Pixel kBar = MakePixel(128, 128, 128);
constexpr Pixel kBlue = MakePixel(0, 0, 255);
constexpr Pixel kRed = MakePixel(255, 0, 0);
constexpr Pixel kWhite = MakePixel(255, 255, 255);

constexpr std::array<IconRect, 13> kIcon{{
    {0, 0, 32, 32, kBlack},
    // the crossbar at the top, with the gap the pieces fall through
    {2, 2, 14, 4, kBar},
    {18, 2, 30, 4, kBar},
    // the two pieces, each above its own bin
    {4, 8, 12, 16, kBlue},
    {20, 8, 28, 16, kRed},
    {6, 10, 8, 12, kWhite},
    {22, 10, 24, 12, kWhite},
    // the bins: two walls and a floor each
    {2, 18, 4, 30, kBin},
    {12, 18, 14, 30, kBin},
    {2, 28, 14, 30, kBin},
    {18, 18, 20, 30, kBin},
    {28, 18, 30, 30, kBin},
    {18, 28, 30, 30, kBin},
}};

template <typename F>
void ForEachRect(F&& f) {
  for (const IconRect& r : kIcon) f(r);
}

}  // namespace

Image ProgramIcon(int size) {
  Image image(size, size, kBlack);
  ForEachRect([&](const IconRect& r) {
    int x0 = r.x0 * size / 32, x1 = r.x1 * size / 32;
    int y0 = r.y0 * size / 32, y1 = r.y1 * size / 32;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) image.at(x, y) = r.colour;
    }
  });
  return image;
}

std::string ProgramIconSvg() {
  auto hex = [](Pixel p) {
    static const char* digits = "0123456789abcdef";
    std::string s = "#";
    for (int shift = 20; shift >= 0; shift -= 4) s += digits[(p >> shift) & 0xF];
    return s;
  };
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\""
      " shape-rendering=\"crispEdges\">\n"
      "  <title>bomp</title>\n";
  ForEachRect([&](const IconRect& r) {
    svg += "  <rect x=\"" + std::to_string(r.x0) + "\" y=\"" + std::to_string(r.y0) +
           "\" width=\"" + std::to_string(r.x1 - r.x0) + "\" height=\"" +
           std::to_string(r.y1 - r.y0) + "\" fill=\"" + hex(r.colour) + "\"/>\n";
  });
  svg += "</svg>\n";
  return svg;
}

}  // namespace bomp::platform
