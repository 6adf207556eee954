// The font files of the Windows build: a file named in the environment (as
// on Linux), or the IPA faces in the fonts folder beside bomp.exe. The
// installed fonts of the system are not used, so that the program draws the
// same on every Windows, with or without Japanese fonts.
#include "platform/font_lookup.h"

#include <windows.h>


#include "platform/os/win32/wide.h"

namespace bomp::platform {
namespace {

struct FontSlot {
  const wchar_t* file;   // the bundled face
  const char* description;
};

constexpr FontSlot kScaledSlot{L"ipam.ttf", "IPAMincho (fonts\\ipam.ttf)"};
constexpr FontSlot kCellSlot{L"ipag.ttf", "IPAGothic (fonts\\ipag.ttf)"};

}  // namespace

bool StartFontLookup(std::string&) { return true; }

bool FindFontFace(FontRole role, const FaceOpener& open, std::string& problem) {
  const FontSlot& slot = role == FontRole::kScaled ? kScaledSlot : kCellSlot;
  if (auto taken = OpenNamedFace(role, win32::EnvironmentValue(FontVariable(role)), open, problem)) {
    return *taken;
  }
  const std::wstring bundled = win32::ProgramDirectory() + L"fonts\\" + slot.file;
  if (GetFileAttributesW(bundled.c_str()) != INVALID_FILE_ATTRIBUTES &&
      open(FontFile{win32::Narrow(bundled), 0})) {
    return true;
  }
  problem = std::string("font not found: ") + slot.description + " beside the program, in " +
            win32::Narrow(win32::ProgramDirectory()) + "; install the program again or set " +
            FontVariable(role) + " to the path of a font file";
  return false;
}

}  // namespace bomp::platform
