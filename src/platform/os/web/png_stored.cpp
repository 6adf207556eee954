/*
 * Writes an image as an uncompressed PNG. EncodePng lays the pixels out as scan lines, wraps them
 * in a zlib stream and places that between the header and end chunks, while PutChunk frames each
 * chunk with its length and checksum. SavePng puts the result into a file and returns false if
 * opening, writing or closing fails.
 */
#include "platform/os/web/png_stored.h"

#include <array>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <string_view>

namespace bomp::platform {
namespace {

// The CRC-32 remainder of each byte value, built on the first call. The polynomial is in
// bit-reversed form because the low bit is taken first.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void PutBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so it starts here.
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = start; i < out.size(); ++i) {
    crc = CrcTable()[(crc ^ static_cast<unsigned char>(out[i])) & 0xFF] ^ (crc >> 8);
  }
  PutBig32(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

std::string EncodePng(const Image& image) {
  // The filtered scan lines: filter byte 0 (none), then RGB.
  std::string raw;
  // One filter byte and three colour bytes per pixel: a 2 by 2 image takes 2 * (1 + 6) = 14 bytes.
  raw.reserve(static_cast<std::size_t>(image.height) * (1 + 3 * static_cast<std::size_t>(image.width)));
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';
    const Pixel* row = image.row(y);
    for (int x = 0; x < image.width; ++x) {
      // Red lies in bits 16 to 23, green in 8 to 15, blue in 0 to 7; the cast keeps the low byte.
      raw += static_cast<char>(row[x] >> 16);
      raw += static_cast<char>(row[x] >> 8);
      raw += static_cast<char>(row[x]);
    }
  }
  // A zlib stream of stored blocks, with its Adler-32.
  std::string zlib = "\x78\x01";
  // The length field of a stored block has 16 bits.
  constexpr std::size_t kBlock = 65535;
  std::size_t done = 0;
  // The body runs at least once, so even empty data gets its final block.
  do {
    const std::size_t length = std::min(kBlock, raw.size() - done);
    const bool last = done + length == raw.size();
    zlib += static_cast<char>(last ? 1 : 0);
    zlib += static_cast<char>(length & 0xFF);
    zlib += static_cast<char>(length >> 8);
    // The length is repeated as its complement, low byte first: 14 is written 0E 00 F1 FF.
    zlib += static_cast<char>(~length & 0xFF);
    zlib += static_cast<char>((~length >> 8) & 0xFF);
    zlib.append(raw, done, length);
    done += length;
  } while (done < raw.size());
  std::uint32_t a = 1, b = 0;
  for (char c : raw) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(zlib, b << 16 | a);

  std::string header;
  PutBig32(header, static_cast<std::uint32_t>(image.width));
  PutBig32(header, static_cast<std::uint32_t>(image.height));
  // Eight bits per sample, colour type RGB, no interlacing. The explicit count keeps the zero
  // bytes.
  header.append("\x08\x02\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", "");
  return png;
}

bool SavePng(const Image& image, const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const std::string png = EncodePng(image);
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose comes first so that the file is closed after a short write too; it also reports
  // buffered bytes that could not be written.
  return std::fclose(file) == 0 && written;
}

}  // namespace bomp::platform
