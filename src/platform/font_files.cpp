// Installed fonts found through fontconfig.
#include "platform/font_files.h"

#include <fontconfig/fontconfig.h>

namespace bomp::platform {

// Turns fontconfig queries into plain paths and face indexes, so callers handle no fontconfig
// objects. One query lists the fonts installed under a family name and takes the first that has a
// file; the other sorts fonts by closeness to a wanted pattern and keeps those that pass its own
// checks. Both use fontconfig's current configuration, which StartFontLookup initialises.
bool StartFontLookup() { return FcInit() == FcTrue; }

std::optional<FontFile> FindFontFamily(const char* family) {
  std::optional<FontFile> found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_STYLE, nullptr);
  // Listing applies no substitution rules, so a family that is not installed gives no match rather
  // than a similar font.
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  if (set) {
    for (int i = 0; i < set->nfont && !found; ++i) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
      // The path is copied into the FontFile here, because fontconfig's string goes away with the
      // set. A face without an index keeps 0.
      found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

std::vector<FontFile> FixedPitchJapaneseFonts(const char* genericFamily) {
  std::vector<FontFile> found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(genericFamily));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern, FC_SPACING, FC_DUAL);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // The sort also returns poor matches: language and spacing only influence the order, so the loop
  // has to check both.
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcLangSet* japanese = FcLangSetCreate();
  FcLangSetAdd(japanese, reinterpret_cast<const FcChar8*>("ja"));
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* candidate = set->fonts[i];
      int spacing = FC_PROPORTIONAL;
      FcLangSet* languages = nullptr;
      FcChar8* file = nullptr;
      int index = 0;
      // FC_DUAL is 90 and FC_MONO 100, so both pass; proportional (0) and faces that state no
      // spacing are skipped.
      if (FcPatternGetInteger(candidate, FC_SPACING, 0, &spacing) != FcResultMatch || spacing < FC_DUAL) continue;
      if (FcPatternGetLangSet(candidate, FC_LANG, 0, &languages) != FcResultMatch ||
          FcLangSetContains(languages, japanese) == FcFalse)
        continue;
      if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
      found.push_back(FontFile{reinterpret_cast<const char*>(file), index});
    }
    FcFontSetDestroy(set);
  }
  FcLangSetDestroy(japanese);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace bomp::platform
