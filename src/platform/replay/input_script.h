// Input scripts: what the player does during a headless run, one entry a
// line, each at a time in milliseconds of virtual time.
//
//   clock 2026-12-18 12:34:56    optional, before any entry: the local date
//                                and time at virtual time 0
//   at MS key NAME               a key pressed and released ([shift+][ctrl+]NAME)
//   at MS text TEXT              TEXT typed: each character its Char event(s)
//   at MS doubleclick            a left double-click in the window
//   at MS resize W H             the client area sized to W x H pixels
//   at MS menu copy-text FILE    the context menu's text copy, then the
//                                clipboard's text saved to FILE (UTF-8)
//   at MS menu copy-image FILE   the text-and-graphics copy, then the
//                                clipboard's image saved to FILE (PNG)
//   at MS shot FILE              what the window shows saved to FILE (PNG)
//   at MS close                  the window's close request
//
// Recorded sessions (bomp --record) also use these, which give the single
// events of a key press one by one:
//
//   at MS down KEY               the key pressed (its KeyDown only)
//   at MS up KEY                 the key let go (its KeyUp)
//   at MS char N                 one character message with byte N (0 to 255)
//   at MS scroll h|v ACTION      a scroll bar: line-back, line-forward,
//                                page-back, page-forward, or thumb N (cells)
//
// KEY is a key name as above without prefixes, shift, ctrl, or the virtual
// key code as 0xNN.
//
// Any entry may carry the number of the window servicing that takes it:
//
//   at MS service K ACTION
//
// It is then delivered at servicing K (the first servicing is 1; see
// service_count.h) instead of when virtual time reaches MS; a wait that
// would block skips ahead to servicing K and moves the clock to MS if that
// is later. K never decreases from one such entry to the next. A session
// recorded on the desktop replays this way exactly as it was played,
// whatever the real time each step took.
//
// `#` starts a comment where a word would start (a `#` as the NAME of a key
// and anything in the TEXT of a text entry are taken as they stand); blank
// lines are ignored. MS never decreases from one entry to the next. TEXT is
// everything after the one space that follows the word `text`. FILE is one
// word, relative to the current directory.
//
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/keys_names.h"
#include "platform/platform.h"

namespace bomp::platform {

struct InputEntry {
  enum class Kind {
    Key, Text, DoubleClick, Resize, CopyText, CopyImage, Shot, Close,
    KeyDown, KeyUp, Char, Scroll,
  };
  Kind kind = Kind::Close;
  std::int64_t timeMs = 0;
  std::int64_t service = 0;  // > 0: delivered at this window servicing
  int line = 0;         // where the entry stands in its file
  KeyStroke key;        // Key
  std::string chars;    // Text: the Shift_JIS bytes, one Char event each
  int width = 0;        // Resize
  int height = 0;
  std::string file;     // CopyText, CopyImage, Shot
  int code = 0;         // KeyDown, KeyUp: the virtual key; Char: the byte;
                        // Scroll: the thumb position
  ScrollAxis axis = ScrollAxis::Horizontal;  // Scroll
  ScrollAction action = ScrollAction::LineBack;  // Scroll
};

struct InputScript {
  std::string fileName;  // as given, for messages
  LocalTime clock;       // 2000-01-01 00:00:00 unless the clock line says otherwise
  std::vector<InputEntry> entries;
};

// The limits of a script: its size, the length of a line, a time or a
// servicing number, and the number of entries.
inline constexpr std::size_t kMaxScriptBytes = 8u << 20;
inline constexpr std::size_t kMaxLineBytes = 64u << 10;
inline constexpr std::int64_t kMaxScriptTimeMs = 1'000'000'000'000;  // about 31 years
inline constexpr std::int64_t kMaxServicing = 1'000'000'000'000;
inline constexpr std::size_t kMaxEntries = 250'000;

struct InputScriptError {
  std::string file;
  int line = 0;  // 0: the file as a whole (it cannot be read)
  std::string why;
  // "FILE:LINE: why", or "FILE: why" for line 0; bytes that a terminal
  // would take as controls are shown escaped (\xNN).
  std::string Message() const;
};

// Parses the text of a script; `fileName` is used in the script and in
// error messages. False, with `error` filled, at the first bad line.
bool ParseInputScript(std::string_view text, const std::string& fileName, InputScript& script,
                      InputScriptError& error);

// Reads and parses the file at `path`.
bool LoadInputScript(const std::string& path, InputScript& script, InputScriptError& error);

// The line of a script that gives `entry` (without the line end); parsing
// it gives the entry back (a text entry's bytes are written as they stand,
// which is right for ASCII text).
std::string EntryLine(const InputEntry& entry);

// "clock YYYY-MM-DD HH:MM:SS".
std::string ClockLine(const LocalTime& clock);

// The name of a virtual key in `down` and `up` entries.
std::string KeyCodeName(int vk);

}  // namespace bomp::platform
