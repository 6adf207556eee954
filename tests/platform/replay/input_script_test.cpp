/*
 * Feeds input scripts to the parser, as text or as files, and compares the entries, the clock and
 * the exact wording of the errors that come out. Parse and ErrorOf wrap the two outcomes,
 * acceptance and refusal, for the tests that need only one of them. Entries are also written back
 * as lines and compared with their source, so the reader and the writer have to change together.
 * Refused lines sit in a table with their messages, while the size limits are tried with texts
 * built in memory at the limit and just past it.
 */
#include "platform/replay/input_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/printable_text.h"

#include "support/test_support.h"

namespace bomp::platform {
namespace {

using Kind = InputEntry::Kind;

// Uses EXPECT because googletest's ASSERT macros cannot be used in a function that returns a
// value. After a refusal the caller still gets a script, perhaps with too few entries, so tests
// that index the entries assert their number first.
InputScript Parse(const std::string& text) {
  InputScript script;
  InputScriptError error;
  EXPECT_TRUE(ParseInputScript(text, "play.txt", script, error)) << error.Message();
  return script;
}

// The counterpart of Parse: a text that is accepted fails here and is printed, and the message
// returned is then whatever the parser left in the error.
std::string ErrorOf(const std::string& text) {
  InputScript script;
  InputScriptError error;
  EXPECT_FALSE(ParseInputScript(text, "play.txt", script, error)) << text;
  return error.Message();
}

TEST(InputScript, ReadsEveryKindOfEntry) {
  // Besides the entries, this text mixes in a comment line, a blank line, a trailing comment, a
  // leading tab, repeated spaces and a CRLF ending, none of which may change what is read.
  InputScript script = Parse(
      "# a whole play\n"
      "clock 2026-12-18 12:34:56\n"
      "\n"
      "at 0 key space\n"
      "at 10 key shift+home   # trailing comment\n"
      "at 10 text あa\n"
      "at 20 doubleclick\n"
      "at 30 resize 320 200\n"
      "at 40 menu copy-text out.txt\n"
      "at 40 menu copy-image out.png\n"
      "\tat 50   shot title.png\r\n"
      "at 60 close\n");
  EXPECT_EQ(script.fileName, "play.txt");
  EXPECT_EQ(script.clock.year, 2026);
  EXPECT_EQ(script.clock.month, 12);
  EXPECT_EQ(script.clock.day, 18);
  EXPECT_EQ(script.clock.hour, 12);
  EXPECT_EQ(script.clock.minute, 34);
  EXPECT_EQ(script.clock.second, 56);
  ASSERT_EQ(script.entries.size(), 9u);
  const auto& e = script.entries;
  EXPECT_EQ(e[0].kind, Kind::Key);
  EXPECT_EQ(e[0].key.vk, vk::Space);
  EXPECT_EQ(e[0].key.chars, " ");
  EXPECT_EQ(e[0].line, 4);
  EXPECT_EQ(e[1].key.vk, vk::Home);
  EXPECT_TRUE(e[1].key.shift);
  // A key that types nothing has an empty string here, whereas space above carries the character
  // it types.
  EXPECT_EQ(e[1].key.chars, "");
  EXPECT_EQ(e[2].kind, Kind::Text);
  // The script is UTF-8 but the typed text is kept in Shift_JIS, where あ is the two bytes 82 A0.
  // The literal is split because the letter a is a hex digit and would otherwise be read as part
  // of the escape.
  EXPECT_EQ(e[2].chars, "\x82\xA0" "a");
  EXPECT_EQ(e[3].kind, Kind::DoubleClick);
  EXPECT_EQ(e[4].kind, Kind::Resize);
  EXPECT_EQ(e[4].width, 320);
  EXPECT_EQ(e[4].height, 200);
  EXPECT_EQ(e[5].kind, Kind::CopyText);
  EXPECT_EQ(e[5].file, "out.txt");
  EXPECT_EQ(e[6].kind, Kind::CopyImage);
  EXPECT_EQ(e[6].file, "out.png");
  EXPECT_EQ(e[7].kind, Kind::Shot);
  // The line ended in CRLF; the carriage return must not end up in the file name.
  EXPECT_EQ(e[7].file, "title.png");
  EXPECT_EQ(e[7].timeMs, 50);
  EXPECT_EQ(e[8].kind, Kind::Close);
  EXPECT_EQ(e[8].line, 12);
}

// An empty text is a valid script. Without a clock line the clock starts at midnight on 1 January
// 2000, so runs without one do not depend on the real date.
TEST(InputScript, DefaultClockAndEmptyScript) {
  InputScript script = Parse("");
  EXPECT_TRUE(script.entries.empty());
  EXPECT_EQ(script.clock.year, 2000);
  EXPECT_EQ(script.clock.month, 1);
  EXPECT_EQ(script.clock.day, 1);
  EXPECT_EQ(script.clock.hour, 0);
}

TEST(InputScript, TextIsTakenAsItStands) {
  // The byte order mark at the start is skipped. One space separates the word text from what is
  // typed; the second space, the # and the space before the line end all belong to the text.
  InputScript script = Parse("\xEF\xBB\xBF" "at 0 text  # not a comment \n");
  ASSERT_EQ(script.entries.size(), 1u);
  EXPECT_EQ(script.entries[0].chars, " # not a comment ");
}

TEST(InputScript, HashAsKeyName) {
  // Directly after the word key a # is the key's name, and only the next one opens a comment.
  // Typing # by name and typing shift+3 give the same character.
  InputScript script = Parse("at 0 key #  # the key, then a comment\nat 1 key shift+3\n");
  ASSERT_EQ(script.entries.size(), 2u);
  EXPECT_EQ(script.entries[0].key.chars, "#");
  EXPECT_EQ(script.entries[1].key.chars, "#");
}

TEST(InputScript, EqualTimesAndLeapDay) {
  // Times may repeat but not go back. 2024 is a leap year, so 29 February is accepted; the table
  // of bad lines has the same day in 2023 refused.
  InputScript script = Parse("clock 2024-02-29 23:59:59\nat 5 close\nat 5 close\n");
  EXPECT_EQ(script.entries.size(), 2u);
}

TEST(InputScript, RecordedEntriesNameTheirServicingAndSingleEvents) {
  // Both the times and the servicing numbers rise or stay equal from line to line, as the parser
  // demands; one servicing may hold several entries, and a key's press and release may fall in
  // different ones.
  InputScript script = Parse(
      "at 5 service 3 down space\n"
      "at 5 service 4 char 32\n"
      "at 7 service 4 up space\n"
      "at 9 service 10 down shift\n"
      "at 9 service 10 down ctrl\n"
      "at 9 service 11 down #\n"
      "at 9 service 11 down 0x2c\n"
      "at 9 service 11 up a\n"
      "at 12 scroll v page-forward\n"
      "at 12 scroll h thumb 7\n"
      "at 15 service 20 close\n");
  ASSERT_EQ(script.entries.size(), 11u);
  const auto& e = script.entries;
  EXPECT_EQ(e[0].kind, Kind::KeyDown);
  EXPECT_EQ(e[0].service, 3);
  // The code field is shared by several kinds: the virtual key for down and up, the byte for char,
  // and the position for a scroll to a thumb.
  EXPECT_EQ(e[0].code, vk::Space);
  EXPECT_EQ(e[1].kind, Kind::Char);
  EXPECT_EQ(e[1].code, 32);
  EXPECT_EQ(e[2].kind, Kind::KeyUp);
  EXPECT_EQ(e[2].timeMs, 7);
  EXPECT_EQ(e[3].code, vk::Shift);
  EXPECT_EQ(e[4].code, vk::Control);
  // A press names a physical key, so # stands for the 3 key that types it with shift; the shift
  // itself would be an entry of its own.
  EXPECT_EQ(e[5].code, '3');
  EXPECT_EQ(e[6].code, 0x2C);
  // Letter keys have the code of the capital, 0x41 here, although the script writes them in lower
  // case.
  EXPECT_EQ(e[7].code, 'A');
  EXPECT_EQ(e[8].kind, Kind::Scroll);
  EXPECT_EQ(e[8].service, 0);  // a plain entry among recorded ones
  EXPECT_EQ(e[8].axis, ScrollAxis::Vertical);
  EXPECT_EQ(e[8].action, ScrollAction::PageForward);
  EXPECT_EQ(e[9].axis, ScrollAxis::Horizontal);
  EXPECT_EQ(e[9].action, ScrollAction::Thumb);
  EXPECT_EQ(e[9].code, 7);
  EXPECT_EQ(e[10].kind, Kind::Close);
  EXPECT_EQ(e[10].service, 20);
}

TEST(InputScript, EntryLinesReadBackAsTheSameEntries) {
  // These lines are already in the form the writer uses: modifiers in the order shift, ctrl; a key
  // without a name as two lower-case hex digits; the servicing left out when there is none.
  // Another spelling could be read correctly and still fail the comparison.
  const std::string lines[] = {
      "at 0 key space",
      "at 1 key shift+ctrl+home",
      "at 2 service 7 down space",
      "at 2 service 7 down shift",
      "at 2 service 7 down ctrl",
      "at 2 service 8 up =",
      "at 2 service 8 down 0x60",
      "at 3 service 9 char 0",
      "at 3 service 9 char 255",
      "at 4 doubleclick",
      "at 5 resize 320 200",
      "at 6 service 10 menu copy-text bomp-copy-0001.txt",
      "at 6 service 10 menu copy-image bomp-copy-0002.png",
      "at 7 service 11 shot bomp-0001.png",
      "at 8 scroll v line-back",
      "at 8 scroll h thumb 12",
      "at 9 text ab c",
      "at 10 service 12 close",
  };
  for (const std::string& line : lines) {
    // Each line is parsed as a script of its own, so the order of times and servicings among them
    // does not matter.
    InputScript script = Parse(line + "\n");
    ASSERT_EQ(script.entries.size(), 1u) << line;
    EXPECT_EQ(EntryLine(script.entries[0]), line);
  }
  // Single-digit fields must be padded to two digits, because the reader refuses a date such as
  // 2026-1-01.
  EXPECT_EQ(ClockLine(LocalTime{2026, 2, 3, 4, 5, 6}), "clock 2026-02-03 04:05:06");
  EXPECT_EQ(Parse(ClockLine(LocalTime{2026, 2, 3, 4, 5, 6}) + "\n").clock.minute, 5);
}

// Holds pointers only, which is enough because the rows are built from string literals that live
// as long as the program.
struct BadLine {
  const char* text;
  const char* message;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadLine. Without it a failing case would be shown as the raw bytes of two pointers instead of
// its script text.
void PrintTo(const BadLine& bad, std::ostream* os) { *os << testing::PrintToString(bad.text); }

// Has no state of its own; it exists so that each row of the table runs as a separate test and one
// failure does not hide the others.
class InputScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NameFileLineAndWhy) {
  EXPECT_EQ(ErrorOf(GetParam().text), GetParam().message);
}

// Whole messages are compared, so a change of wording has to be made here too. Positions in a text
// count bytes from 1: in "a" followed by FF the fault is at byte 2, and after "ab" the emoji
// starts at byte 3, refused although it is valid UTF-8 because Shift_JIS has no code for it. The
// twenty-digit time does not fit in 64 bits and is reported as no whole number, whereas a huge one
// that fits gets the message about the ceiling in the test of limits. Rows with two entries show
// that order is checked against the previous entry.
INSTANTIATE_TEST_SUITE_P(
    BadLines, InputScriptErrors,
    testing::Values(
        BadLine{"press space\n",
                "play.txt:1: an entry starts with 'at MS' (or the line is 'clock DATE TIME'), "
                "not 'press'"},
        BadLine{"at\n", "play.txt:1: 'at' needs a time in milliseconds"},
        BadLine{"at -5 close\n",
                "play.txt:1: the time '-5' is not a whole number of milliseconds"},
        BadLine{"at 1.5 close\n",
                "play.txt:1: the time '1.5' is not a whole number of milliseconds"},
        BadLine{"at 99999999999999999999 close\n",
                "play.txt:1: the time '99999999999999999999' is not a whole number of "
                "milliseconds"},
        BadLine{"at 20 close\n# note\nat 10 close\n",
                "play.txt:3: the time 10 is before the previous entry's 20"},
        BadLine{"at 10\n",
                "play.txt:1: 'at MS' must be followed by what happens (key, text, doubleclick, "
                "resize, menu, shot, close)"},
        BadLine{"at 10 jump\n", "play.txt:1: unknown action 'jump'"},
        BadLine{"at 10 key\n", "play.txt:1: key needs a key name"},
        BadLine{"at 10 key spacebar\n", "play.txt:1: unknown key 'spacebar'"},
        BadLine{"at 10 key f13\n", "play.txt:1: unknown key 'f13'"},
        BadLine{"at 10 key ctrl+\n", "play.txt:1: unknown key 'ctrl+'"},
        BadLine{"at 10 key alt+x\n", "play.txt:1: unknown key 'alt+x'"},
        BadLine{"at 10 key space space\n",
                "play.txt:1: unexpected 'space' at the end of the entry"},
        BadLine{"at 10 text\n", "play.txt:1: text needs the text to type"},
        BadLine{"at 10 text a\xFF\n",
                "play.txt:1: the text cannot be typed from byte 2 on: not UTF-8, or a "
                "character with no Shift_JIS code"},
        BadLine{"at 10 text ab\xF0\x9F\x98\x80\n",
                "play.txt:1: the text cannot be typed from byte 3 on: not UTF-8, or a "
                "character with no Shift_JIS code"},
        BadLine{"at 10 resize 320\n",
                "play.txt:1: resize needs a width and a height in pixels (1 to 32767)"},
        BadLine{"at 10 resize 0 200\n",
                "play.txt:1: resize needs a width and a height in pixels (1 to 32767)"},
        BadLine{"at 10 menu paste x\n",
                "play.txt:1: unknown menu item 'paste' (copy-text or copy-image)"},
        BadLine{"at 10 menu copy-text\n", "play.txt:1: menu copy-text needs a file name"},
        BadLine{"at 10 shot # no file\n", "play.txt:1: shot needs a file name"},
        BadLine{"at 10 close now\n", "play.txt:1: unexpected 'now' at the end of the entry"},
        BadLine{"clock 2026-13-01 00:00:00\n", "play.txt:1: there is no date 2026-13-01"},
        BadLine{"clock 2023-02-29 00:00:00\n", "play.txt:1: there is no date 2023-02-29"},
        BadLine{"clock 2026-1-01 00:00:00\n",
                "play.txt:1: the date '2026-1-01' is not YYYY-MM-DD"},
        BadLine{"clock 2026-01-01\n", "play.txt:1: the time '' is not HH:MM:SS"},
        BadLine{"clock 2026-01-01 24:00:00\n", "play.txt:1: there is no time 24:00:00"},
        BadLine{"clock 2026-01-01 00:00:00 UTC\n",
                "play.txt:1: unexpected 'UTC' after the clock"},
        BadLine{"at 0 close\nclock 2026-01-01 00:00:00\n",
                "play.txt:2: the clock line must come before the first entry"},
        BadLine{"clock 2026-01-01 00:00:00\nclock 2026-01-01 00:00:00\n",
                "play.txt:2: a second clock line"},
        BadLine{"at 1 service 0 close\n",
                "play.txt:1: service needs the number of a window servicing (1 or more)"},
        BadLine{"at 1 service close\n",
                "play.txt:1: service needs the number of a window servicing (1 or more)"},
        BadLine{"at 1 service 4\n",
                "play.txt:1: 'at MS' must be followed by what happens (key, text, doubleclick, "
                "resize, menu, shot, close)"},
        BadLine{"at 1 service 9 close\nat 2 service 8 close\n",
                "play.txt:2: the servicing 8 is before the previous entry's 9"},
        BadLine{"at 1 down\n", "play.txt:1: down needs a key"},
        BadLine{"at 1 up shift+a\n", "play.txt:1: unknown key 'shift+a'"},
        BadLine{"at 1 down 0x100\n", "play.txt:1: unknown key '0x100'"},
        BadLine{"at 1 char 256\n", "play.txt:1: char needs a byte code from 0 to 255"},
        BadLine{"at 1 char a\n", "play.txt:1: char needs a byte code from 0 to 255"},
        BadLine{"at 1 scroll x line-back\n", "play.txt:1: scroll needs the bar, h or v"},
        BadLine{"at 1 scroll v up\n",
                "play.txt:1: scroll needs line-back, line-forward, page-back, page-forward or "
                "thumb N"},
        BadLine{"at 1 scroll v thumb\n", "play.txt:1: scroll thumb needs a position in cells"}));

// Reserves the whole length first, because the texts built with it run to megabytes.
std::string Repeated(const std::string& line, std::size_t times) {
  std::string text;
  text.reserve(line.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += line;
  return text;
}

// Times and servicing numbers have a ceiling, the script's size and the
// length of its lines too; the limits themselves are accepted.
TEST(InputScript, LimitsOfTimesCountsSizesAndLines) {
  // The prefix "at 0 text " is 10 bytes, so the line comes to exactly 65536. It is accepted with
  // CRLF after it, which shows that the line ending does not count; one more x makes it too long.
  const std::string longText(kMaxLineBytes - 10, 'a');  // "at 0 text " and this: the limit
  // The rows stay clear of each other's limits. For example, 250001 lines of 11 bytes make 2750011
  // bytes, well under the 8388608 allowed, so the entry count is what refuses them; and a script
  // of newlines alone has no entries to count.
  const struct {
    std::string text;
    std::string message;  // empty: accepted
  } cases[] = {
      {"at 9223372036854775807 key space\n",
       "play.txt:1: the time 9223372036854775807 is too large (at most 1000000000000 milliseconds)"},
      {"at 1000000000001 close\n",
       "play.txt:1: the time 1000000000001 is too large (at most 1000000000000 milliseconds)"},
      {"at 1000000000000 close\n", ""},
      {"at 0 service 9223372036854775807 close\n",
       "play.txt:1: the servicing 9223372036854775807 is too large (at most 1000000000000)"},
      {"at 0 service 1000000000000 close\n", ""},
      {"at 0 text " + longText + "\r\n", ""},
      {"at 0 close\nat 0 text " + longText + "x\n",
       "play.txt:2: the line is too long (more than 65536 bytes)"},
      {std::string(kMaxScriptBytes, '\n'), ""},
      {Repeated("at 0 close\n", kMaxEntries), ""},
      {Repeated("at 0 close\n", kMaxEntries + 1), "play.txt:250001: too many entries (more than 250000)"},
      {std::string(kMaxScriptBytes + 1, '\n'), "play.txt: the script is too large (more than 8388608 bytes)"},
  };
  for (const auto& c : cases) {
    InputScript script;
    InputScriptError error;
    const bool accepted = ParseInputScript(c.text, "play.txt", script, error);
    // Only the first 40 bytes are shown on failure, since some of these texts are megabytes long.
    EXPECT_EQ(accepted, c.message.empty()) << c.text.substr(0, 40);
    if (!accepted) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

// What reaches the terminal: control bytes, C1 controls and bytes that are
// not UTF-8 escaped, Japanese text as it is, a zero byte not the end.
TEST(InputScript, MessagesShowUnprintableBytesEscaped) {
  // The text is a std::string so that it can hold a zero byte; that row gives its length, 11,
  // because a plain literal would end at the zero. The pair C2 9B is valid UTF-8 for a C1 control,
  // and is escaped all the same.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"at 1 \x1b[2Jjump\n", "play.txt:1: unknown action '\\x1b[2Jjump'"},
      {std::string("at 1 ju\0mp\n", 11), "play.txt:1: unknown action 'ju\\x00mp'"},
      {"at 1 \xc2\x9b" "31m\n", "play.txt:1: unknown action '\\xc2\\x9b31m'"},
      {"at 1 \xff\xfe\n", "play.txt:1: unknown action '\\xff\\xfe'"},
      {"at 1 \x7f\n", "play.txt:1: unknown action '\\x7f'"},
      {"at 1 跳ぶ\n", "play.txt:1: unknown action '跳ぶ'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message);
  InputScript script;
  InputScriptError error;
  EXPECT_FALSE(ParseInputScript("x\n", "a\x1b]0;b\x07.txt", script, error));
  // The file name is escaped like the text. Each escaped byte takes four characters, so the name
  // grows to 17 and the first 19 reach as far as the line number.
  EXPECT_EQ(error.Message().substr(0, 19), "a\\x1b]0;b\\x07.txt:1");
  EXPECT_EQ(PrintableText("tab\there"), "tab\\x09here");
}

// An endless file is read no further than the limit.
TEST(InputScript, LoadStopsAtTheSizeLimit) {
  InputScript script;
  InputScriptError error;
  // The zeros never bring a line end, and the message names no line: the size is reported rather
  // than any complaint about the content.
  EXPECT_FALSE(LoadInputScript("/dev/zero", script, error));
  EXPECT_EQ(error.Message(), "/dev/zero: the script is too large (more than 8388608 bytes)");
}

TEST(InputScript, LoadNamesTheUnreadableFile) {
  InputScript script;
  InputScriptError error;
  std::string dir = test::MakeTempDir();
  // The directory has just been made, so the file cannot exist. The message carries the path as it
  // was passed in, followed by the system's reason.
  EXPECT_FALSE(LoadInputScript(dir + "/missing.txt", script, error));
  EXPECT_EQ(error.Message(), dir + "/missing.txt: cannot be read: No such file or directory");
}

TEST(InputScript, LoadReadsTheFile) {
  std::string path = test::MakeTempDir() + "/play.txt";
  std::ofstream(path) << "at 3 key a\nat 4 bogus\n";
  InputScript script;
  InputScriptError error;
  EXPECT_FALSE(LoadInputScript(path, script, error));
  EXPECT_EQ(error.Message(), path + ":2: unknown action 'bogus'");
}

// The whole play the tests share (tests/fixtures): from the title through a
// play to the results and the next title, with its three shots.
TEST(InputScript, TheSharedWholePlayReads) {
  InputScript script;
  InputScriptError error;
  // BOMP_FIXTURES is a macro for a string literal, which the compiler joins with the file name
  // that follows.
  ASSERT_TRUE(LoadInputScript(BOMP_FIXTURES "/whole_play.txt", script, error)) << error.Message();
  EXPECT_EQ(ClockLine(script.clock), "clock 2026-12-18 12:34:56");
  std::vector<std::string> shots;
  for (const InputEntry& entry : script.entries) {
    if (entry.kind == Kind::Shot) shots.push_back(entry.file);
  }
  EXPECT_EQ(shots, (std::vector<std::string>{"title.png", "play.png", "results.png"}));
  // Calling back() on an empty vector is undefined, so this has to stop the test first.
  ASSERT_FALSE(script.entries.empty());
  EXPECT_EQ(script.entries.back().kind, Kind::Close);
}

}  // namespace
}  // namespace bomp::platform
