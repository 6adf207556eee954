// The fonts that come with the program: the IPA faces in the fonts folder
// beside bomp.exe. The installed fonts of the system are not used, so that the
// program draws the same on every Windows, with or without Japanese fonts.
#include "platform/font_files.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/wide.h"

namespace bomp::platform {
namespace {

struct BundledFace {
  const char* family;
  const char* generic;
  const char* file;
};
constexpr BundledFace kFaces[] = {
    {"IPAMincho", "serif", "ipam.ttf"},
    {"IPAGothic", "monospace", "ipag.ttf"},
};

std::optional<FontFile> Bundled(const char* file) {
  const std::wstring path = win32::ProgramDirectory() + L"fonts\\" + win32::Widen(file);
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return FontFile{win32::Narrow(path), 0};
}

}  // namespace

bool StartFontLookup() { return true; }

std::optional<FontFile> FindFontFamily(const char* family) {
  for (const BundledFace& face : kFaces) {
    if (std::strcmp(face.family, family) == 0) return Bundled(face.file);
  }
  return std::nullopt;
}

std::vector<FontFile> FixedPitchJapaneseFonts(const char* genericFamily) {
  std::vector<FontFile> found;
  for (const BundledFace& face : kFaces) {
    if (std::strcmp(face.generic, genericFamily) != 0) continue;
    if (auto file = Bundled(face.file)) found.push_back(*file);
  }
  return found;
}

}  // namespace bomp::platform
