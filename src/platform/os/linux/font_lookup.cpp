// The font files of the desktop build: a file named in the environment, or
// an installed face found through fontconfig.
//
// Environment:
//   BOMP_SCALED_FONT  path of a font file to use for scaled text
//   BOMP_CELL_FONT    path of a font file to use for cell text
// A set variable that names no usable font is a start-up failure, as is the
// lack of any suitable installed face.
#include "platform/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace bomp::platform {
namespace {

struct FontSlot {
  const char* wantedFaces[2]; // family names tried in this order
  const char* genericFamily;  // fontconfig's generic family for the fallback
  const char* package;        // Debian package that brings the usual face
  const char* description;
};

constexpr FontSlot kScaledSlot{
    {"ＭＳ 明朝", "IPAMincho"}, "serif", "fonts-ipafont-mincho",
    "IPAMincho (or another fixed-pitch Mincho face with Japanese characters)"};
constexpr FontSlot kCellSlot{
    {"IPAGothic", nullptr}, "monospace", "fonts-ipafont-gothic",
    "IPAGothic (or another fixed-pitch face with Japanese characters)"};

// The file of an installed face whose family is exactly `family`.
std::optional<FontFile> FindFamily(const char* family) {
  std::optional<FontFile> found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_STYLE, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  if (set) {
    for (int i = 0; i < set->nfont && !found; ++i) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
      found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

// Offers the installed Japanese faces of fixed (or dual, half and full width)
// pitch in a generic family, in fontconfig's order of preference, until
// `open` takes one.
bool OfferFixedPitchJapanese(const char* genericFamily, const FaceOpener& open) {
  bool taken = false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(genericFamily));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern, FC_SPACING, FC_DUAL);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcLangSet* japanese = FcLangSetCreate();
  FcLangSetAdd(japanese, reinterpret_cast<const FcChar8*>("ja"));
  if (set) {
    for (int i = 0; i < set->nfont && !taken; ++i) {
      FcPattern* candidate = set->fonts[i];
      int spacing = FC_PROPORTIONAL;
      FcLangSet* languages = nullptr;
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetInteger(candidate, FC_SPACING, 0, &spacing) != FcResultMatch || spacing < FC_DUAL) continue;
      if (FcPatternGetLangSet(candidate, FC_LANG, 0, &languages) != FcResultMatch ||
          FcLangSetContains(languages, japanese) == FcFalse)
        continue;
      if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
      taken = open(FontFile{reinterpret_cast<const char*>(file), index});
    }
    FcFontSetDestroy(set);
  }
  FcLangSetDestroy(japanese);
  FcPatternDestroy(pattern);
  return taken;
}

}  // namespace

bool StartFontLookup(std::string& problem) {
  if (FcInit()) return true;
  problem = "the font configuration could not be read";
  return false;
}

bool FindFontFace(FontRole role, const FaceOpener& open, std::string& problem) {
  const FontSlot& slot = role == FontRole::kScaled ? kScaledSlot : kCellSlot;
  const char* named = std::getenv(FontVariable(role));
  if (auto taken = OpenNamedFace(role, named ? named : "", open, problem)) return *taken;
  for (const char* family : slot.wantedFaces) {
    if (!family) continue;
    if (auto file = FindFamily(family)) {
      if (open(*file)) return true;
    }
  }
  if (OfferFixedPitchJapanese(slot.genericFamily, open)) return true;
  problem = std::string("font not found: ") + slot.description + "; install the package " +
            slot.package + " or set " + FontVariable(role) + " to the path of a font file";
  return false;
}

}  // namespace bomp::platform
