// The faces of the web page, loaded with the page into the module's file
// system (BOMP_FONT_DIR): IPAMincho and IPAGothic, the faces the Linux build
// finds through fontconfig, cut down to the characters the program draws
// (scripts/web_fonts.py) and named as such fonts must be.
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
    {FontRole::kScaled, BOMP_FONT_DIR "/bomp-mincho.ttf", "BOMP Web Mincho (fonts/bomp-mincho.ttf beside the page)"},
    {FontRole::kCell, BOMP_FONT_DIR "/bomp-gothic.ttf", "BOMP Web Gothic (fonts/bomp-gothic.ttf beside the page)"},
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
