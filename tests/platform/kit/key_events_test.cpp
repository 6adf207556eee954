/*
 * Checks how key presses and releases become KeyDown, KeyUp and Char events, and how the queue
 * hands events on. Translated runs a whole sequence of keys through one KeyEvents and writes the
 * outcome as text, which the tables compare with what is expected. The browser cases first turn a
 * key value and code into a KeyInput and then take the same path. The remaining tests work on
 * KeyEvents, PushTypedText and EventQueue directly, for kept keys, input method text, order and
 * repeated sizes.
 */
#include "platform/kit/key_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/event_text.h"
#include "platform/kit/browser_keys.h"

namespace bomp::platform {
namespace {

// Separate bits, so that a case can combine them, as in kCtrl | kAlt.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

KeyInput Key(bool released, int vk, int held, std::string text) {
  KeyInput key;
  key.vk = vk;
  key.shift = held & kShift;
  key.ctrl = held & kCtrl;
  key.alt = held & kAlt;
  key.released = released;
  key.text = std::move(text);
  return key;
}
// A press or release, with the modifiers held as the toolkits tell them
// (a modifier's own press among them, its release not).
KeyInput Down(int vk, int held = 0, std::string text = {}) { return Key(false, vk, held, std::move(text)); }
// A release never carries text here, so a Char event can only come from a press.
KeyInput Up(int vk, int held = 0) { return Key(true, vk, held, {}); }

struct Case {
  const char* what;
  // Pressed and released in this order on one translator, so a key's result may depend on those
  // before it.
  std::vector<KeyInput> keys;
  // Each key's events, or "system" for a key that is the system's.
  const char* events;
};

// Found by GoogleTest through the argument's type; a failing case is then shown by its name and
// not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Gives one part for each key, joined by " | ". A part is "system" when Translate returns false,
// followed by whatever events were queued all the same, and "-" when the key was taken but gave no
// event.
std::string Translated(const std::vector<KeyInput>& keys) {
  // One translator for the whole sequence: whether releasing Alt gives KeyUp(18) depends on what
  // happened since it was pressed.
  KeyEvents translate;
  std::string out;
  for (const KeyInput& key : keys) {
    // A new queue for each key ties the events to the key that caused them.
    EventQueue queue;
    std::string events = translate.Translate(key, queue) ? "" : "system";
    for (Event e; queue.Take(e);) {
      if (!events.empty()) events += ' ';
      events += Describe(e);
    }
    if (!out.empty()) out += " | ";
    out += events.empty() ? "-" : events;
  }
  return out;
}

class KeyEventsCase : public testing::TestWithParam<Case> {};

TEST_P(KeyEventsCase, AsAWindowsKeyboardGivesThem) {
  EXPECT_EQ(Translated(GetParam().keys), GetParam().events);
}

// KeyDown and KeyUp carry key codes, Char carries single bytes: "ア" is 0x83 0x41 in Shift_JIS,
// hence Char(131) Char(65). In the Alt cases, even the release of Shift counts as another key, so
// Alt's own release then gives KeyUp(18), while Ctrl pressed after Alt leaves that release to the
// system. With Ctrl held as well, a letter gives its key events but no Char.
INSTANTIATE_TEST_SUITE_P(
    Rules, KeyEventsCase,
    testing::Values(
        // Keys with Alt held are the system's; Alt let go after another key
        // gives its KeyUp, let go alone none (what Windows does under Wine).
        Case{"Alt+letter", {Down(vk::Menu, kAlt), Down('A', kAlt, "a"), Up('A', kAlt), Up(vk::Menu)},
             "system | system | system | KeyUp(18)"},
        Case{"Alt let go before the letter",
             {Down(vk::Menu, kAlt), Down('A', kAlt, "a"), Up(vk::Menu), Up('A')},
             "system | system | KeyUp(18) | KeyUp(65)"},
        Case{"Alt alone", {Down(vk::Menu, kAlt), Up(vk::Menu)}, "system | system"},
        Case{"Alt+F10", {Down(vk::Menu, kAlt), Down(vk::F10, kAlt), Up(vk::F10, kAlt), Up(vk::Menu)},
             "system | KeyDown(121) | KeyUp(121) | KeyUp(18)"},
        Case{"F10", {Down(vk::F10), Up(vk::F10)}, "KeyDown(121) | KeyUp(121)"},
        Case{"Shift let go while Alt is held",
             {Down(vk::Shift, kShift), Down(vk::Menu, kShift | kAlt), Up(vk::Shift, kAlt), Up(vk::Menu)},
             "KeyDown(16) | system | system | KeyUp(18)"},
        Case{"Ctrl+Alt+letter: keys, no characters",
             {Down(vk::Control, kCtrl), Down(vk::Menu, kCtrl | kAlt), Down('A', kCtrl | kAlt, "a"),
              Up('A', kCtrl | kAlt), Up(vk::Menu, kCtrl), Up(vk::Control)},
             "KeyDown(17) | KeyDown(18) | KeyDown(65) | KeyUp(65) | KeyUp(18) | KeyUp(17)"},
        Case{"Ctrl pressed while Alt is held",
             {Down(vk::Menu, kAlt), Down(vk::Control, kCtrl | kAlt), Up(vk::Menu, kCtrl), Up(vk::Control)},
             "system | KeyDown(17) | system | KeyUp(17)"},
        // Ctrl+letter gives the control codes.
        Case{"Ctrl+C",
             {Down(vk::Control, kCtrl), Down('C', kCtrl, "\x03"), Up('C', kCtrl), Up(vk::Control)},
             "KeyDown(17) | KeyDown(67) Char(3) | KeyUp(67) | KeyUp(17)"},
        Case{"Ctrl+A, Ctrl+Z, Ctrl+[, Ctrl+Enter",
             {Down('A', kCtrl, "\x01"), Down('Z', kCtrl), Down(vk::OemOpenBracket, kCtrl, "\x1b"),
              Down(vk::Return, kCtrl)},
             "KeyDown(65) Char(1) | KeyDown(90) Char(26) | KeyDown(219) Char(27) | KeyDown(13) Char(10)"},
        Case{"Ctrl+Shift+2 gives 0; Ctrl+1 nothing",
             {Down('2', kCtrl | kShift, "@"), Down('1', kCtrl, "1")}, "KeyDown(50) Char(0) | KeyDown(49)"},
        // The control keys give their codes, whatever text the toolkit tells.
        Case{"Enter, Backspace, Tab, Escape",
             {Down(vk::Return, 0, "\r"), Down(vk::Back, 0, "\b"), Down(vk::Tab, kShift), Down(vk::Escape, 0, "\x1b")},
             "KeyDown(13) Char(13) | KeyDown(8) Char(8) | KeyDown(9) Char(9) | KeyDown(27) Char(27)"},
        Case{"Delete, Home, F1: no characters",
             {Down(vk::Delete, 0, "\x7f"), Down(vk::Home), Down(vk::F1)}, "KeyDown(46) | KeyDown(36) | KeyDown(112)"},
        // Otherwise the text typed, in Shift_JIS.
        Case{"letters, digits, punctuation",
             {Down('A', 0, "a"), Down('A', kShift, "A"), Down('1', kShift, "!"), Down(vk::OemSemicolon, kShift, ":"),
              Down(vk::Space, 0, " ")},
             "KeyDown(65) Char(97) | KeyDown(65) Char(65) | KeyDown(49) Char(33) | KeyDown(186) Char(58) | "
             "KeyDown(32) Char(32)"},
        Case{"the text typed, not the key's own character",
             {Down(vk::OemOpenBracket, 0, "@"), Down('Q', 0, "q"), Down(vk::Shift, kShift), Down('Q', kShift, "Q")},
             "KeyDown(219) Char(64) | KeyDown(81) Char(113) | KeyDown(16) | KeyDown(81) Char(81)"},
        Case{"a press without text (made by a program): the key's own character",
             {Down(vk::Space), Down('2', kShift)}, "KeyDown(32) Char(32) | KeyDown(50) Char(64)"},
        Case{"Japanese typed straight from the keyboard",
             {Down(0, 0, "あ"), Down('A', 0, "ア")}, "Char(130) Char(160) | KeyDown(65) Char(131) Char(65)"},
        Case{"text with no Shift_JIS code", {Down(0, 0, "😀")}, "-"},
        Case{"releases give KeyUp", {Up('A'), Up(vk::Shift), Up(0)}, "KeyUp(65) | KeyUp(16) | -"}));

TEST(KeyEvents, AKeptKeyCountsAsAKeyPressedWithAlt) {
  KeyEvents translate;
  EventQueue queue;
  EXPECT_FALSE(translate.Translate(Down(vk::Menu, kAlt), queue));
  // Keep is told of a press that doesn't go through Translate. It queues nothing, but the
  // translator remembers it, so Alt's release below gives KeyUp(18); without it, that release
  // would be the system's, as in "Alt alone".
  translate.Keep(Down(vk::Return, kAlt, "\r"));  // the fullscreen key
  EXPECT_TRUE(queue.Empty());
  EXPECT_TRUE(translate.Translate(Up(vk::Menu), queue));
  Event e;
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(Describe(e), "KeyUp(18)");
}

TEST(KeyEvents, InputMethodTextGivesShiftJisBytesWithoutControlCharacters) {
  EventQueue queue;
  // The two characters become two bytes each, 0x93 0xAE and 0x82 0xAD; the carriage return and the
  // delete character at the end are dropped.
  PushTypedText("動く\r\x7f", queue);
  std::string out;
  for (Event e; queue.Take(e);) out += Describe(e) + ' ';
  EXPECT_EQ(out, "Char(147) Char(174) Char(130) Char(173) ");
}

TEST(EventQueue, GivesEventsInTheOrderTheyCame) {
  EventQueue queue;
  Event e;
  EXPECT_FALSE(queue.Take(e));
  queue.Push(Event::Type::KeyDown, 65);
  queue.PushMouse(Event::Type::ButtonPress, MouseButton::Right, 3, 4);
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(Describe(e), "KeyDown(65)");
  // Pushed while the button press is still waiting, so it has to come out after it.
  queue.Push(Event::Type::Close);
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(Describe(e), "ButtonPress(2,3,4)");
  // The client size comes first and the outer size second, the order in which Describe prints them
  // too.
  queue.PushResize(WindowState::Maximised, {600, 400}, {640, 432});
  queue.PushScroll(ScrollAxis::Vertical, ScrollAction::Thumb, 7);
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(Describe(e), "Close");
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(Describe(e), "Resize(2,600,400,640,432)");
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(Describe(e), "Scroll(1,4,7)");
  // The queue is empty already; clearing it again must leave it so.
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
  EXPECT_FALSE(queue.Take(e));
}

TEST(EventQueue, NoTwoResizeEventsInARowAreEqual) {
  EventQueue queue;
  std::string out;
  // Takes each event out at once, so the next push finds an empty queue and a repeated size can
  // only be recognised if the queue remembers the last one it was given.
  auto push = [&](WindowState state, Size client, Size outer) {
    queue.PushResize(state, client, outer);
    for (Event e; queue.Take(e);) out += Describe(e) + ' ';
  };
  push(WindowState::Restored, {640, 432}, {640, 432});
  push(WindowState::Restored, {640, 432}, {640, 432});  // taken already, and still the last: not again
  // Only the client height differs, 416 instead of 432, and that is enough for a new event; so is
  // a change of state alone, as in the next push. The seven pushes give five events.
  push(WindowState::Restored, {640, 416}, {640, 432});  // a scroll bar shown
  push(WindowState::Maximised, {640, 416}, {640, 432});
  push(WindowState::Minimised, {}, {});
  push(WindowState::Minimised, {}, {});
  push(WindowState::Restored, {640, 416}, {640, 432});
  EXPECT_EQ(out, "Resize(0,640,432,640,432) Resize(0,640,416,640,432) Resize(2,640,416,640,432) "
                 "Resize(1,0,0,0,0) Resize(0,640,416,640,432) ");
  // A new window's first size is told, whatever the last window's was.
  queue.Clear();
  out.clear();
  // The same values as the last push before Clear, which would have been left out had Clear kept
  // them.
  push(WindowState::Restored, {640, 416}, {640, 432});
  EXPECT_EQ(out, "Resize(0,640,416,640,432) ");
}

// A browser's key event: its key value and code, with Shift held or not.
struct BrowserCase {
  const char* key;
  const char* code;
  bool shift;
  // Written as Translated gives it: the press, " | ", the release.
  const char* events;  // of the press, then of the release
};

void PrintTo(const BrowserCase& c, std::ostream* os) { *os << c.key << " " << c.code; }

class BrowserKeyCase : public testing::TestWithParam<BrowserCase> {};

TEST_P(BrowserKeyCase, GivesTheEventsOfTheWindowsKey) {
  const BrowserCase& c = GetParam();
  // The press comes before the release. BrowserKeyInput is told only the key, the code and whether
  // it is a release, so Shift is set afterwards on both.
  std::vector<KeyInput> keys = {BrowserKeyInput(c.key, c.code, false), BrowserKeyInput(c.key, c.code, true)};
  for (KeyInput& key : keys) key.shift = c.shift;
  EXPECT_EQ(Translated(keys), c.events);
}

// The code tells which key it is and the key value what it types, so "1" on Numpad1 gives
// KeyDown(97) but Char(49). Where the typed character belongs to another key on the US layout,
// that key is reported: "@" gives 50, the key of the digit 2, even without Shift. Keys with no
// counterpart here, such as F13 or a dead key, give "-" and not "system".
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeyCase,
    testing::Values(BrowserCase{"a", "KeyA", false, "KeyDown(65) Char(97) | KeyUp(65)"},
                    BrowserCase{"A", "KeyA", true, "KeyDown(65) Char(65) | KeyUp(65)"},
                    BrowserCase{"!", "Digit1", true, "KeyDown(49) Char(33) | KeyUp(49)"},
                    BrowserCase{"1", "Numpad1", false, "KeyDown(97) Char(49) | KeyUp(97)"},
                    BrowserCase{":", "Semicolon", true, "KeyDown(186) Char(58) | KeyUp(186)"},
                    // A Japanese keyboard's @ (where the US one has [): the
                    // key that types it on the US layout.
                    BrowserCase{"@", "BracketLeft", false, "KeyDown(50) Char(64) | KeyUp(50)"},
                    BrowserCase{" ", "Space", false, "KeyDown(32) Char(32) | KeyUp(32)"},
                    BrowserCase{"Enter", "NumpadEnter", false, "KeyDown(13) Char(13) | KeyUp(13)"},
                    BrowserCase{"Backspace", "Backspace", false, "KeyDown(8) Char(8) | KeyUp(8)"},
                    BrowserCase{"Escape", "Escape", false, "KeyDown(27) Char(27) | KeyUp(27)"},
                    BrowserCase{"Delete", "Delete", false, "KeyDown(46) | KeyUp(46)"},
                    BrowserCase{"ArrowLeft", "ArrowLeft", false, "KeyDown(37) | KeyUp(37)"},
                    BrowserCase{"F10", "F10", false, "KeyDown(121) | KeyUp(121)"},
                    BrowserCase{"F12", "F12", false, "KeyDown(123) | KeyUp(123)"},
                    BrowserCase{"F13", "F13", false, "- | -"},
                    // Kana typed on a Japanese keyboard: the key and the kana.
                    BrowserCase{"ち", "KeyA", false, "KeyDown(65) Char(130) Char(191) | KeyUp(65)"},
                    BrowserCase{"Dead", "Quote", false, "- | -"},
                    BrowserCase{"Unidentified", "", false, "- | -"}));

}  // namespace
}  // namespace bomp::platform
