// Where the font files of the two faces are: each build finds them its own
// way (fontconfig on Linux, the folder beside the program on Windows), after
// a file the environment names.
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

// The environment variable that may name a font file for `role` in place
// of the face the build finds itself: BOMP_SCALED_FONT or BOMP_CELL_FONT.
const char* FontVariable(FontRole role);

// The face the environment names, where `path` (the variable's value, as
// the build reads it) is set: whether `open` took it, with `problem` naming
// the variable and the file when it did not. Nothing when `path` is empty.
std::optional<bool> OpenNamedFace(FontRole role, const std::string& path, const FaceOpener& open,
                                  std::string& problem);

// Finds the face for `role`, offering candidates to `open` in order of
// preference until it takes one. False with `problem` naming what is
// missing and how to bring it when none was taken.
bool FindFontFace(FontRole role, const FaceOpener& open, std::string& problem);

// Starts the font lookup; false with `problem` when it cannot.
bool StartFontLookup(std::string& problem);

}  // namespace bomp::platform
