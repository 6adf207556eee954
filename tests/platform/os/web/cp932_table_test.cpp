// The web build's CP932 tables against the C library's converter they were
// made from: every single byte, every double-byte sequence and every
// character of the Basic Multilingual Plane convert alike.
#include "platform/os/web/cp932_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"

namespace bomp::platform {
namespace {

TEST(Cp932Table, DecodesEverySequenceAsTheConverter) {
  Cp932Converter converter(Cp932Converter::Direction::ToUtf8);
  ASSERT_TRUE(converter.ok());
  int characters = 0;
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) bytes += static_cast<char>(second);
      std::string expected;
      const std::size_t used = converter.Convert(bytes, expected);
      // The table's view: the characters at the start, as far as they go.
      std::string got;
      std::size_t at = 0;
      char32_t point = 0;
      while (std::size_t length = DecodeCp932(std::string_view(bytes).substr(at), point)) {
        EncodeUtf8(point, got);
        at += length;
      }
      ASSERT_EQ(at, used) << std::hex << first << ' ' << second;
      ASSERT_EQ(got, expected) << std::hex << first << ' ' << second;
      if (second < 0 && used == 1) ++characters;
    }
  }
  // ASCII and the half-width katakana at least are single bytes.
  EXPECT_GE(characters, 128 + 63);
}

TEST(Cp932Table, EncodesEveryCharacterAsTheConverter) {
  Cp932Converter converter(Cp932Converter::Direction::FromUtf8);
  ASSERT_TRUE(converter.ok());
  int encoded = 0;
  for (char32_t point = 0; point < 0x10000; ++point) {
    if (point >= 0xD800 && point < 0xE000) continue;
    std::string utf8;
    EncodeUtf8(point, utf8);
    std::string expected, got;
    const bool converts = converter.Convert(utf8, expected) == utf8.size();
    ASSERT_EQ(EncodeCp932(point, got), converts) << std::hex << static_cast<unsigned>(point);
    ASSERT_EQ(got, expected) << std::hex << static_cast<unsigned>(point);
    encoded += converts;
  }
  // The JIS X 0208 set with the vendor extensions: some seven thousand.
  EXPECT_GT(encoded, 7000);
}

TEST(Cp932Table, Utf8DecodingRefusesWhatIsNoScalarValue) {
  struct Case {
    const char* bytes;
    std::size_t length;
  };
  const Case cases[] = {
      {"\xC0\x80", 0},      {"\xE0\x80\x80", 0}, {"\xED\xA0\x80", 0}, {"\xF4\x90\x80\x80", 0},
      {"\xE3\x81", 0},      {"\x80", 0},         {"\xE3\x81\x82", 3}, {"\xC2\xA5", 2},
      {"\xF0\x9F\x98\x80", 4},
  };
  for (const Case& c : cases) {
    char32_t point = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes, point), c.length) << c.bytes;
  }
}

}  // namespace
}  // namespace bomp::platform
