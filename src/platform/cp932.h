// Shift_JIS (code page 932) and UTF-8, through the system's converters (or,
// where the C library has none, through tables made from it): the keyboard side of
// the platform turns what the user types into the byte codes of character
// messages, and the screen converts the program's texts for the clipboard,
// the glyph lookup and message boxes.
#pragma once

#include <string>
#include <string_view>

namespace bomp::platform {

// One conversion direction between CP932 and UTF-8.
class Cp932Converter {
 public:
  enum class Direction { FromUtf8, ToUtf8 };
  explicit Cp932Converter(Direction direction);
  ~Cp932Converter();
  Cp932Converter(const Cp932Converter&) = delete;
  Cp932Converter& operator=(const Cp932Converter&) = delete;

  bool ok() const;

  // Appends to `out` the conversion of as much of `in` as converts, up to
  // the first sequence that does not; returns the number of input bytes
  // consumed. The converter starts afresh at the next call.
  std::size_t Convert(std::string_view in, std::string& out);

 private:
  Direction direction_;
  [[maybe_unused]] void* handle_;  // the system's conversion state, where it has one
};

// Converts one or more UTF-8 characters to CP932. False (and `out` holds
// what was converted before) when the text is not valid UTF-8 or holds a
// character CP932 cannot represent; `badOffset` then gives the byte offset
// of the first character that failed.
bool Utf8ToCp932(std::string_view utf8, std::string& out, std::size_t* badOffset = nullptr);

// The same, character by character, leaving out the characters CP932 cannot
// represent (and invalid bytes).
std::string Utf8ToCp932Lenient(std::string_view utf8);

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead);

}  // namespace bomp::platform
