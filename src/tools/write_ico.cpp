// Writes the program icon as a Windows icon file, for the Windows build's
// resources: one 16-colour picture each at 16, 24, 32, 48 and 256 pixels,
// from the same drawing as the window icon of the other builds. The icon's
// colours are all colours of the standard 16-colour palette, so every size
// is exact in 4 bits per pixel; a colour outside it stops the build.
//   write_ico FILE.ico
// Built and run on the build machine (it needs only the standard library).
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/program_icon.h"

namespace {

using bomp::platform::Image;
using bomp::platform::MakePixel;
using bomp::platform::Pixel;

constexpr std::array<int, 5> kSizes{16, 24, 32, 48, 256};

// The standard 16-colour palette, in its usual order.
constexpr std::array<Pixel, 16> kPalette{
    MakePixel(0, 0, 0),       MakePixel(128, 0, 0),   MakePixel(0, 128, 0),
    MakePixel(128, 128, 0),   MakePixel(0, 0, 128),   MakePixel(128, 0, 128),
    MakePixel(0, 128, 128),   MakePixel(192, 192, 192), MakePixel(128, 128, 128),
    MakePixel(255, 0, 0),     MakePixel(0, 255, 0),   MakePixel(255, 255, 0),
    MakePixel(0, 0, 255),     MakePixel(255, 0, 255), MakePixel(0, 255, 255),
    MakePixel(255, 255, 255)};

class Bytes {
 public:
  void u8(unsigned v) { data_.push_back(static_cast<std::uint8_t>(v)); }
  void u16(unsigned v) { u8(v & 0xFF), u8(v >> 8); }
  void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
  void append(const Bytes& other) { data_.insert(data_.end(), other.data_.begin(), other.data_.end()); }
  std::size_t size() const { return data_.size(); }
  const std::vector<std::uint8_t>& data() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// A row of `bits`-per-pixel data is padded to whole 32-bit words.
std::size_t RowBytes(int width, int bits) { return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4; }

// One icon image: a device-independent bitmap header of twice the height
// (the picture, then its mask), the palette, the 4-bit picture bottom-up and
// the 1-bit mask (all zero: every pixel opaque).
bool IconImage(const Image& image, Bytes& out) {
  const std::size_t pictureRow = RowBytes(image.width, 4), maskRow = RowBytes(image.width, 1);
  out.u32(40);
  out.u32(image.width);
  out.u32(2 * image.height);
  out.u16(1);   // planes
  out.u16(4);   // bits per pixel
  out.u32(0);   // no compression
  out.u32(static_cast<std::uint32_t>((pictureRow + maskRow) * image.height));
  out.u32(0), out.u32(0);
  out.u32(16), out.u32(0);  // colours used, colours important
  for (Pixel p : kPalette) out.u8(p & 0xFF), out.u8((p >> 8) & 0xFF), out.u8((p >> 16) & 0xFF), out.u8(0);
  for (int y = image.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(pictureRow, 0);
    for (int x = 0; x < image.width; ++x) {
      unsigned index = 0;
      while (index < kPalette.size() && kPalette[index] != image.at(x, y)) ++index;
      if (index == kPalette.size()) return false;
      row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
    }
    for (std::uint8_t b : row) out.u8(b);
  }
  for (std::size_t i = 0; i < maskRow * image.height; ++i) out.u8(0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_ico FILE.ico\n", stderr);
    return 2;
  }
  std::vector<Bytes> images(kSizes.size());
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    if (!IconImage(bomp::platform::ProgramIcon(kSizes[i]), images[i])) {
      std::fputs("write_ico: the icon has a colour outside the 16-colour palette\n", stderr);
      return 1;
    }
  }
  // The file: its header, a directory entry per image, then the images.
  Bytes file;
  file.u16(0), file.u16(1), file.u16(kSizes.size());
  std::uint32_t offset = 6 + 16 * kSizes.size();
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    const unsigned side = kSizes[i] >= 256 ? 0 : kSizes[i];  // 0 stands for 256
    file.u8(side), file.u8(side), file.u8(16), file.u8(0);
    file.u16(1), file.u16(4);
    file.u32(static_cast<std::uint32_t>(images[i].size()));
    file.u32(offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) file.append(image);

  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data().data()), static_cast<std::streamsize>(file.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "write_ico: %s cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
