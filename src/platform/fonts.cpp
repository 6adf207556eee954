/*
 * Opens the scaled and the cell face with FreeType and draws single characters from them as
 * one-bit images. One process-wide Fonts object holds the library and both faces; LoadFonts fills
 * it by giving FindFontFace a callback that tries each candidate with OpenFace. GetFont loads on
 * first use and returns a pointer into that object, good until UnloadFonts. RasteriseGlyph gets
 * back from a Font to its face by id, then scales the outline to the box itself.
 */
#include "platform/glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H
#include FT_TRUETYPE_TABLES_H

#include <memory>
#include <optional>

#include "platform/font_lookup.h"
#include "platform/mapped_file.h"

namespace bomp::platform {
namespace {

// Destroying one does not close the face: FT_Done_Face must be called first, while `file` is still
// mapped.
struct OpenFont {
  Font font;
  std::unique_ptr<MappedFile> file;  // what the face reads, as long as it is open
  FT_Face face = nullptr;
};

struct Fonts {
  FT_Library library = nullptr;
  std::optional<OpenFont> scaled;
  std::optional<OpenFont> cell;
  // Set as soon as LoadFonts starts, so after a failure GetFont does not search again; UnloadFonts
  // clears it.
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
std::optional<OpenFont> OpenFace(const FontFile& file, int id) {
  Fonts& fonts = State();
  auto bytes = std::make_unique<MappedFile>();
  if (bytes->Open(file.path) != system_code::kNone) return std::nullopt;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(fonts.library, bytes->Data(), static_cast<FT_Long>(bytes->Size()), file.index,
                         &face) != 0) {
    return std::nullopt;
  }
  // Closes the face while its bytes are still mapped, since FreeType reads them in place and makes
  // no copy.
  auto reject = [&]() -> std::optional<OpenFont> {
    FT_Done_Face(face);
    return std::nullopt;
  };
  if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return reject();
  if (FT_Get_Char_Index(face, kHiraganaA) == 0 || FT_Get_Char_Index(face, '.') == 0) return reject();
  // Loaded unscaled, so the advance is in font units like the ascent and descent; the full stop
  // stands for the half-width characters.
  if (FT_Load_Char(face, '.', FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return reject();
  OpenFont open;
  open.file = std::move(bytes);
  open.face = face;
  Font& font = open.font;
  font.id = id;
  font.path = file.path;
  font.family = face->family_name ? face->family_name : "";
  font.halfAdvance = static_cast<int>(face->glyph->advance.x);
  // Windows sizes a font by its cell: the OS/2 table's ascent and descent.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    font.ascent = os2->usWinAscent;
    font.descent = os2->usWinDescent;
  } else {
    font.ascent = face->ascender;
    // FreeType's descender is negative below the baseline: -120 becomes a descent of 120.
    font.descent = -face->descender;
  }
  // RasteriseGlyph divides by both values, so neither may be zero.
  if (font.halfAdvance <= 0 || font.ascent + font.descent <= 0) return reject();
  return open;
}

std::optional<OpenFont> FindFont(FontRole role, int id, std::string& problem) {
  std::optional<OpenFont> found;
  // Each attempt overwrites `found`, so a refused candidate leaves it empty and the accepted one
  // stays in it.
  FindFontFace(role, [&](const FontFile& file) { return (found = OpenFace(file, id)).has_value(); },
               problem);
  return found;
}

FT_Face FaceOf(const Font& font) {
  const Fonts& fonts = State();
  for (const std::optional<OpenFont>* open : {&fonts.scaled, &fonts.cell}) {
    if (*open && (*open)->font.id == font.id) return (*open)->face;
  }
  return nullptr;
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
  if (!StartFontLookup(problem)) return false;
  // A face found here is kept even if the cell face then fails, so a later call searches only for
  // what is lacking.
  if (!fonts.scaled) fonts.scaled = FindFont(FontRole::kScaled, 1, problem);
  if (!fonts.scaled) return false;
  if (!fonts.cell) fonts.cell = FindFont(FontRole::kCell, 2, problem);
  return fonts.cell.has_value();
}

const Font* GetFont(FontRole role) {
  Fonts& fonts = State();
  // One attempt per process (start-up has normally made it already).
  if (!fonts.tried) LoadFonts(fonts.problem);
  const std::optional<OpenFont>& open = role == FontRole::kScaled ? fonts.scaled : fonts.cell;
  return open ? &open->font : nullptr;
}

// Each face is closed before reset() unmaps its file. The FreeType library stays open for the next
// LoadFonts.
void UnloadFonts() {
  Fonts& fonts = State();
  for (std::optional<OpenFont>* open : {&fonts.scaled, &fonts.cell}) {
    if (*open) FT_Done_Face((*open)->face);
    open->reset();
  }
  fonts.tried = false;
  fonts.problem.clear();
}

GlyphBitmap RasteriseGlyph(const Font& font, char32_t code, int halfWidth, int width, int height) {
  GlyphBitmap image;
  image.width = width;
  image.height = height;
  FT_Face face = FaceOf(font);
  if (!face || width <= 0 || height <= 0) return image;
  // Rounded up to whole bytes: a width of 12 takes 2 bytes a row.
  image.pitch = (width + 7) / 8;
  image.bits.assign(static_cast<std::size_t>(image.pitch) * height, 0);
  FT_UInt index = code ? FT_Get_Char_Index(face, code) : 0;
  // Index 0 is the font's missing-character glyph; the image stays blank instead of showing it.
  if (index == 0) return image;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return image;
  FT_Outline& outline = face->glyph->outline;
  // Font units to 26.6 pixels, x and y each fitted to the box.
  const double unitsHigh = font.ascent + font.descent;
  FT_Matrix scale;
  // A 16.16 factor from font units to 1/64 pixels. With halfWidth 8 and halfAdvance 500 it is
  // 1.024, stored as 67109, and an advance of 500 becomes 512, which is 8 pixels.
  scale.xx = static_cast<FT_Fixed>(64.0 * 65536.0 * halfWidth / font.halfAdvance + 0.5);
  scale.yy = static_cast<FT_Fixed>(64.0 * 65536.0 * height / unitsHigh + 0.5);
  scale.xy = scale.yx = 0;
  FT_Outline_Transform(&outline, &scale);
  // The bitmap's bottom-left corner is the outline's origin: lift the
  // baseline to the scaled descent above the box's bottom.
  FT_Outline_Translate(&outline, 0, static_cast<FT_Pos>(64.0 * height * font.descent / unitsHigh + 0.5));

  FT_Bitmap bitmap;
  FT_Bitmap_Init(&bitmap);
  bitmap.rows = static_cast<unsigned>(height);
  bitmap.width = static_cast<unsigned>(width);
  // A positive pitch tells FreeType that the first row in memory is the top one, as GlyphBitmap
  // has it.
  bitmap.pitch = image.pitch;
  bitmap.buffer = image.bits.data();
  bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
  bitmap.num_grays = 2;
  if (FT_Outline_Get_Bitmap(face->glyph->library, &outline, &bitmap) != 0) {
    // Wipes whatever was drawn before the failure, so the result is a blank glyph and not part of
    // one.
    std::fill(image.bits.begin(), image.bits.end(), 0);
  }
  return image;
}

}  // namespace bomp::platform
