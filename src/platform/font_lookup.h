// Where the font files of the two faces are: each build finds them its own
// way (fontconfig and the environment on Linux).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/glyphs.h"

namespace bomp::platform {

// A face in a font file.
struct FontFile {
  std::string path;
  int index = 0;
};

// Opens a candidate face; false when it is no usable face (scalable, with
// Japanese characters and a half-width advance).
using FaceOpener = std::function<bool(const FontFile&)>;

// Finds the face for `role`, offering candidates to `open` in order of
// preference until it takes one. False with `problem` naming what is
// missing and how to bring it when none was taken.
bool FindFontFace(FontRole role, const FaceOpener& open, std::string& problem);

// Starts the font lookup; false with `problem` when it cannot.
bool StartFontLookup(std::string& problem);

}  // namespace bomp::platform
