/*
 * Checks key names and key codes against each other in both directions. A table of names goes
 * through ParseKeyStroke, which must give the key code, the modifiers and the characters typed,
 * and malformed names must give nothing. The character tables are then run in a circle: a
 * printable character to its key and back, and a key code through KeyName into the parser and
 * back.
 */
#include "platform/kit/keys_names.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace bomp::platform {
namespace {

struct StrokeCase {
  const char* name;
  int vk;
  bool shift;
  bool ctrl;
  // A std::string rather than a C string, because ctrl+@ types a single NUL byte, which must stay
  // distinct from a key that types nothing.
  std::string chars;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StrokeCase.
void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }

class KeyStrokes : public testing::TestWithParam<StrokeCase> {};

TEST_P(KeyStrokes, GiveTheKeyAndItsCharacters) {
  const StrokeCase& c = GetParam();
  std::optional<KeyStroke> stroke = ParseKeyStroke(c.name);
  ASSERT_TRUE(stroke) << c.name;
  EXPECT_EQ(stroke->vk, c.vk) << c.name;
  EXPECT_EQ(stroke->shift, c.shift) << c.name;
  EXPECT_EQ(stroke->ctrl, c.ctrl) << c.name;
  EXPECT_EQ(stroke->chars, c.chars) << c.name;
}

// Ctrl takes 0x40 off the character's code: C is 0x43 and gives 0x03, [ is 0x5B and gives 0x1B.
// Shift leaves that result alone, and ctrl+1 types nothing. A character that needs shift sets it
// unasked, as A, ? and ctrl+^ do.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyStrokes,
    testing::Values(
        StrokeCase{"space", vk::Space, false, false, " "},
        StrokeCase{"enter", vk::Return, false, false, "\r"},
        StrokeCase{"escape", vk::Escape, false, false, "\x1b"},
        StrokeCase{"backspace", vk::Back, false, false, "\b"},
        StrokeCase{"tab", vk::Tab, false, false, "\t"},
        StrokeCase{"shift+tab", vk::Tab, true, false, "\t"},
        StrokeCase{"delete", vk::Delete, false, false, ""},
        StrokeCase{"insert", vk::Insert, false, false, ""},
        StrokeCase{"home", vk::Home, false, false, ""},
        StrokeCase{"end", vk::End, false, false, ""},
        StrokeCase{"pageup", vk::Prior, false, false, ""},
        StrokeCase{"pagedown", vk::Next, false, false, ""},
        StrokeCase{"left", vk::Left, false, false, ""},
        StrokeCase{"right", vk::Right, false, false, ""},
        StrokeCase{"up", vk::Up, false, false, ""},
        StrokeCase{"down", vk::Down, false, false, ""},
        StrokeCase{"clear", vk::Clear, false, false, ""},
        StrokeCase{"f1", vk::F1, false, false, ""},
        StrokeCase{"f10", vk::F10, false, false, ""},
        StrokeCase{"f12", vk::F12, false, false, ""},
        StrokeCase{"a", 'A', false, false, "a"},
        StrokeCase{"A", 'A', true, false, "A"},
        StrokeCase{"shift+a", 'A', true, false, "A"},
        StrokeCase{"7", '7', false, false, "7"},
        StrokeCase{"shift+1", '1', true, false, "!"},
        StrokeCase{"?", vk::OemSlash, true, false, "?"},
        StrokeCase{"-", vk::OemMinus, false, false, "-"},
        StrokeCase{"ctrl+c", 'C', false, true, "\x03"},
        StrokeCase{"ctrl+shift+c", 'C', true, true, "\x03"},
        StrokeCase{"shift+ctrl+z", 'Z', true, true, "\x1a"},
        StrokeCase{"ctrl+a", 'A', false, true, "\x01"},
        StrokeCase{"ctrl+[", vk::OemOpenBracket, false, true, "\x1b"},
        StrokeCase{"ctrl+^", '6', true, true, "\x1e"},
        StrokeCase{"ctrl+@", '2', true, true, std::string(1, '\0')},
        StrokeCase{"ctrl+enter", vk::Return, false, true, "\n"},
        StrokeCase{"ctrl+backspace", vk::Back, false, true, "\x7f"},
        StrokeCase{"ctrl+1", '1', false, true, ""},
        StrokeCase{"ctrl+delete", vk::Delete, false, true, ""},
        StrokeCase{"ctrl+f1", vk::F1, false, true, ""}));

TEST(KeyStrokes, RejectUnknownNames) {
  // Names are case-sensitive, function keys run from f1 to f12, and a modifier may appear once and
  // needs a key after it.
  for (const char* name : {"", "Space", "f0", "f13", "f1x", "shift+", "shift+shift+a", "alt+a",
                           "ab", "\x7f", "é"}) {
    EXPECT_FALSE(ParseKeyStroke(name)) << name;
  }
}

TEST(KeyTables, EveryPrintableCharacterHasAKeyThatTypesIt) {
  for (char c = ' '; c < 0x7F; ++c) {
    std::optional<TypingKey> key = KeyForCharacter(c);
    ASSERT_TRUE(key) << c;
    EXPECT_EQ(CharacterForKey(key->vk, key->shift), c);
  }
  // Tab has a key name, but the character table covers printable characters only.
  EXPECT_FALSE(KeyForCharacter('\t'));
  EXPECT_EQ(CharacterForKey(vk::Home, false), 0);
}

TEST(KeyTables, NamesRoundTrip) {
  // The int{} casts give the braced list one element type; with plain char literals among the ints
  // it would not compile.
  for (int code : {vk::Space, vk::Return, vk::Delete, vk::Prior, vk::F1, vk::F12, int{'A'},
                   int{'5'}, vk::OemComma}) {
    std::optional<KeyStroke> stroke = ParseKeyStroke(KeyName(code));
    ASSERT_TRUE(stroke) << code;
    EXPECT_EQ(stroke->vk, code);
  }
  // A key without a name gives the empty string, which the parser rejects.
  EXPECT_EQ(KeyName(vk::Shift), "");
}

}  // namespace
}  // namespace bomp::platform
