#include "screen/fonts.h"

#if BOMP_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <optional>
#include <string_view>

#include "screen/glyph.h"

namespace bomp::screen {
namespace {

struct FontSlot {
  const char* variable;       // environment variable naming a font file
  const char* wantedFaces[2]; // family names tried in this order
  const char* genericFamily;  // fontconfig's generic family for the fallback
  const char* package;        // Debian package that brings the usual face
  const char* description;
};

constexpr FontSlot kScaledSlot{
    "BOMP_SCALED_FONT", {"ＭＳ 明朝", "IPAMincho"}, "serif", "fonts-ipafont-mincho",
    "IPAMincho (or another fixed-pitch Mincho face with Japanese characters)"};
constexpr FontSlot kCellSlot{
    "BOMP_CELL_FONT", {"IPAGothic", nullptr}, "monospace", "fonts-ipafont-gothic",
    "IPAGothic (or another fixed-pitch face with Japanese characters)"};

struct Fonts {
  FT_Library library = nullptr;
  std::optional<Font> scaled;
  std::optional<Font> cell;
  bool tried = false;
  std::string problem;
};

Fonts& State() {
  static Fonts fonts;
  return fonts;
}

constexpr char32_t kHiraganaA = 0x3042;

// Opens a face and works out its box metrics; nullopt when the file is no
// scalable font with Japanese characters and a half-width advance.
std::optional<Font> OpenFace(const std::string& path, int index, int id) {
  Fonts& fonts = State();
  FT_Face face = nullptr;
  if (FT_New_Face(fonts.library, path.c_str(), index, &face) != 0) return std::nullopt;
  auto reject = [&]() -> std::optional<Font> {
    FT_Done_Face(face);
    return std::nullopt;
  };
  if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return reject();
  if (FT_Get_Char_Index(face, kHiraganaA) == 0 || FT_Get_Char_Index(face, '.') == 0) return reject();
  if (FT_Load_Char(face, '.', FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return reject();
  Font font;
  font.face = face;
  font.id = id;
  font.path = path;
  font.family = face->family_name ? face->family_name : "";
  font.halfAdvance = static_cast<int>(face->glyph->advance.x);
  // Windows sizes a font by its cell: the OS/2 table's ascent and descent.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    font.ascent = os2->usWinAscent;
    font.descent = os2->usWinDescent;
  } else {
    font.ascent = face->ascender;
    font.descent = -face->descender;
  }
  if (font.halfAdvance <= 0 || font.ascent + font.descent <= 0) return reject();
  return font;
}

#if !BOMP_HAVE_FONTCONFIG
// Without a font configuration the faces are the ones shipped beside the
// program, in its font directory.
struct ShippedFace {
  const char* family;
  const char* file;
};
constexpr ShippedFace kShippedFaces[] = {
    {"IPAMincho", BOMP_FONT_DIR "/ipam.ttf"},
    {"IPAGothic", BOMP_FONT_DIR "/ipag.ttf"},
};

std::optional<std::pair<std::string, int>> FindFamily(const char* family) {
  for (const ShippedFace& face : kShippedFaces) {
    if (std::string_view(face.family) == family) return std::make_pair(std::string(face.file), 0);
  }
  return std::nullopt;
}

std::optional<Font> FindFixedPitchJapanese(const char*, int) { return std::nullopt; }
#else
// The file of an installed face whose family is exactly `family`.
std::optional<std::pair<std::string, int>> FindFamily(const char* family) {
  std::optional<std::pair<std::string, int>> found;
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
      found.emplace(reinterpret_cast<const char*>(file), index);
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

// The best installed Japanese face of fixed (or dual, half and full width)
// pitch in a generic family, in fontconfig's order of preference.
std::optional<Font> FindFixedPitchJapanese(const char* genericFamily, int id) {
  std::optional<Font> found;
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
    for (int i = 0; i < set->nfont && !found; ++i) {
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
      found = OpenFace(reinterpret_cast<const char*>(file), index, id);
    }
    FcFontSetDestroy(set);
  }
  FcLangSetDestroy(japanese);
  FcPatternDestroy(pattern);
  return found;
}
#endif

std::optional<Font> FindFont(const FontSlot& slot, int id, std::string& problem) {
  if (const char* path = std::getenv(slot.variable); path && *path) {
    if (auto font = OpenFace(path, 0, id)) return font;
    problem = std::string(slot.variable) + " names \"" + path +
              "\", which is no scalable font file with Japanese characters";
    return std::nullopt;
  }
  for (const char* family : slot.wantedFaces) {
    if (!family) continue;
    if (auto file = FindFamily(family)) {
      if (auto font = OpenFace(file->first, file->second, id)) return font;
    }
  }
  if (auto font = FindFixedPitchJapanese(slot.genericFamily, id)) return font;
  problem = std::string("font not found: ") + slot.description + "; install the package " +
            slot.package + " or set " + slot.variable + " to the path of a font file";
  return std::nullopt;
}

}  // namespace

bool LoadFonts(std::string& problem) {
  Fonts& fonts = State();
  fonts.tried = true;
  if (fonts.scaled && fonts.cell) return true;
  if (!fonts.library && FT_Init_FreeType(&fonts.library) != 0) {
    problem = "the font library could not be started";
    return false;
  }
#if BOMP_HAVE_FONTCONFIG
  if (!FcInit()) {
    problem = "the font configuration could not be read";
    return false;
  }
#endif
  if (!fonts.scaled) fonts.scaled = FindFont(kScaledSlot, 1, problem);
  if (!fonts.scaled) return false;
  if (!fonts.cell) fonts.cell = FindFont(kCellSlot, 2, problem);
  return fonts.cell.has_value();
}

const Font* GetFont(FontRole role) {
  Fonts& fonts = State();
  // One attempt per process (start-up has normally made it already).
  if (!fonts.tried) LoadFonts(fonts.problem);
  const std::optional<Font>& font = role == FontRole::kScaled ? fonts.scaled : fonts.cell;
  return font ? &*font : nullptr;
}

void UnloadFonts() {
  Fonts& fonts = State();
  ForgetGlyphs();
  for (std::optional<Font>* font : {&fonts.scaled, &fonts.cell}) {
    if (*font) FT_Done_Face((*font)->face);
    font->reset();
  }
  fonts.tried = false;
  fonts.problem.clear();
}

}  // namespace bomp::screen
