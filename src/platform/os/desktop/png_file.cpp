// PNG output for screenshots and copied images.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "platform/image.h"

namespace bomp::platform {

bool SavePng(const Image& image, const char* path) {
  std::FILE* file = OpenStdioFile(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // A libpng error in the calls below jumps back here with a nonzero value. The block is then
  // skipped with ok still false, since ok is set only after the last of them.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
      const Pixel* src = image.row(y);
      for (int x = 0; x < image.width; ++x) {
        // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0x123456 gives the bytes 12,
        // 34, 56.
        row[x * 3 + 0] = static_cast<png_byte>(src[x] >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(src[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // fclose comes first so that it runs whatever ok is, and a failed last flush counts as a failed
  // save.
  return std::fclose(file) == 0 && ok;
}

}  // namespace bomp::platform
