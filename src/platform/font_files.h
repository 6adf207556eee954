// Where the font files are: the installed fonts of the system, or the fonts
// that come with the program. The screen opens and rasterises them itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bomp::platform {

struct FontFile {
  std::string path;  // UTF-8
  int index = 0;     // the face within a collection file
};

// Prepares the lookup; false when the font configuration cannot be read.
bool StartFontLookup();

// The file of a face whose family is exactly `family` (UTF-8).
std::optional<FontFile> FindFontFamily(const char* family);

// Faces with Japanese characters of fixed (or dual, half and full width)
// pitch in the generic family `genericFamily` ("serif", "monospace"), best first.
std::vector<FontFile> FixedPitchJapaneseFonts(const char* genericFamily);

}  // namespace bomp::platform
