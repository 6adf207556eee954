/*
 * Tries the font file a variable names: no result without a path, true when the opener takes it,
 * false with a message naming variable and file when it refuses.
 */
#include "platform/font_lookup.h"

namespace bomp::platform {

const char* FontVariable(FontRole role) {
  return role == FontRole::kScaled ? "BOMP_SCALED_FONT" : "BOMP_CELL_FONT";
}

std::optional<bool> OpenNamedFace(FontRole role, const std::string& path, const FaceOpener& open,
                                  std::string& problem) {
  if (path.empty()) return std::nullopt;
  if (open(FontFile{path, 0})) return true;
  problem = std::string(FontVariable(role)) + " names \"" + path +
            "\", which is no scalable font file with Japanese characters";
  return false;
}

}  // namespace bomp::platform
