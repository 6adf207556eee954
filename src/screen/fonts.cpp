#include "screen/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/font_files.h"
#include "screen/glyph.h"

namespace bomp::screen {
namespace {

struct FontSlot {
  const char* variable;       // environment variable naming a font file
  const char* wantedFaces[2]; // family names tried in this order
  const char* genericFamily;  // the generic family for the fallback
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

// The best installed Japanese face of fixed (or dual, half and full width)
// pitch in a generic family, in the system's order of preference.
std::optional<Font> FindFixedPitchJapanese(const char* genericFamily, int id) {
  for (const platform::FontFile& file : platform::FixedPitchJapaneseFonts(genericFamily)) {
    if (auto font = OpenFace(file.path, file.index, id)) return font;
  }
  return std::nullopt;
}

std::optional<Font> FindFont(const FontSlot& slot, int id, std::string& problem) {
  if (const char* path = std::getenv(slot.variable); path && *path) {
    if (auto font = OpenFace(path, 0, id)) return font;
    problem = std::string(slot.variable) + " names \"" + path +
              "\", which is no scalable font file with Japanese characters";
    return std::nullopt;
  }
  for (const char* family : slot.wantedFaces) {
    if (!family) continue;
    if (auto file = platform::FindFontFamily(family)) {
      if (auto font = OpenFace(file->path, file->index, id)) return font;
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
  if (!platform::StartFontLookup()) {
    problem = "the font configuration could not be read";
    return false;
  }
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
