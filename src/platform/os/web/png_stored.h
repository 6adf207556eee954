// PNG images without a compression library: the image data is kept in
// stored (uncompressed) deflate blocks. Every PNG reader takes them; the
// pixels are exactly those of the image, the file is only larger.
#pragma once

#include <string>

#include "platform/image.h"

namespace bomp::platform {

// The PNG file (8-bit RGB) of `image`.
std::string EncodePng(const Image& image);

}  // namespace bomp::platform
