// The faces of the web page: the IPA fonts loaded with the page into the
// module's file system (BOMP_FONT_DIR), the same faces the Linux build
// finds through fontconfig.
#include <string>

#include "platform/font_lookup.h"

namespace bomp::platform {
namespace {

struct ShippedFace {
  FontRole role;
  const char* file;
  const char* description;
};

constexpr ShippedFace kShippedFaces[] = {
    {FontRole::kScaled, BOMP_FONT_DIR "/ipam.ttf", "IPAMincho (fonts/ipam.ttf beside the page)"},
    {FontRole::kCell, BOMP_FONT_DIR "/ipag.ttf", "IPAGothic (fonts/ipag.ttf beside the page)"},
};

}  // namespace

bool StartFontLookup(std::string&) { return true; }

bool FindFontFace(FontRole role, const FaceOpener& open, std::string& problem) {
  for (const ShippedFace& face : kShippedFaces) {
    if (face.role != role) continue;
    if (open(FontFile{face.file, 0})) return true;
    problem = std::string("font not found: ") + face.description;
    return false;
  }
  problem = "font not found";
  return false;
}

}  // namespace bomp::platform
