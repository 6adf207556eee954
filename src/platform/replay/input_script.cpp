/*
 * Turns the text of an input script into a list of entries, and entries back into lines.
 * LoadInputScript reads a file and gives its content to ParseInputScript, which cuts it into lines
 * and checks limits and order; a small word reader then feeds the parsers of the clock, the
 * actions, the keys and the scroll bars. Parsing stops at the first bad line: the parser that
 * found the fault says why, and ParseInputScript has already noted the file and line. EntryLine,
 * ClockLine and KeyCodeName write the same syntax, so a change to a word or a table must suit both
 * directions.
 */
#include "platform/replay/input_script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdio>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/printable_text.h"

namespace bomp::platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads the words of one line, left to right.
class Words {
 public:
  // Keeps a view of the line and hands out views into it, so the line's text must outlive both the
  // reader and its words.
  explicit Words(std::string_view line) : rest_(line) {}

  // The next word, or empty at the end of the line. With `literal`, a word
  // starting with '#' is a word and not the start of a comment.
  std::string_view Next(bool literal = false) {
    SkipBlanks();
    if (rest_.empty() || (!literal && rest_[0] == '#')) {
      // Dropping the rest makes each later call return an empty word too, so callers may ask for
      // several words and check them afterwards. A '#' inside a word starts no comment: "a#b" is
      // one word.
      rest_ = {};
      return {};
    }
    std::size_t n = 0;
    while (n < rest_.size() && !IsBlank(rest_[n])) ++n;
    std::string_view word = rest_.substr(0, n);
    // The blank after the word stays in place, because RestAfterBlank has to see it.
    rest_.remove_prefix(n);
    return word;
  }

  // Everything after the one blank that follows the last word.
  std::string_view RestAfterBlank() {
    // Only one blank goes; further ones belong to the text. After the word `text`, two spaces and
    // "hi" give " hi", and trailing blanks are kept as well.
    if (!rest_.empty() && IsBlank(rest_[0])) rest_.remove_prefix(1);
    std::string_view all = rest_;
    rest_ = {};
    return all;
  }

  // A trailing comment counts as the end of the line, so entries may be followed by one.
  bool AtEnd() {
    SkipBlanks();
    return rest_.empty() || rest_[0] == '#';
  }

 private:
  void SkipBlanks() {
    while (!rest_.empty() && IsBlank(rest_[0])) rest_.remove_prefix(1);
  }
  std::string_view rest_;
};

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  // from_chars would accept a minus sign. With signs refused here no negative number gets through,
  // which is why several callers test only the upper limit.
  if (text.empty() || text[0] == '+' || text[0] == '-') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole word must be used up: "12x" fails, and so does a number too large for T.
  return ec == std::errc() && end == text.data() + text.size();
}

// "N" with exactly `digits` digits.
bool ParseFixedDigits(std::string_view text, int digits, int& value) {
  // Leading zeros are required, not just allowed: for two digits "07" gives 7 and "7" is refused.
  if (static_cast<int>(text.size()) != digits) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return ParseNumber(text, value);
}

// `month` must be 1 to 12, as it indexes the table unchecked. February has 29 days in 2000 and
// 2024, but 28 in 1900.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// "YYYY-MM-DD" and "HH:MM:SS".
bool ParseClock(std::string_view date, std::string_view time, LocalTime& clock, std::string& why) {
  LocalTime t;
  // The length is tested first, which keeps the indexes and substrings after it inside the date.
  // The time below is checked in the same way.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-' ||
      !ParseFixedDigits(date.substr(0, 4), 4, t.year) ||
      !ParseFixedDigits(date.substr(5, 2), 2, t.month) ||
      !ParseFixedDigits(date.substr(8, 2), 2, t.day)) {
    why = "the date '" + std::string(date) + "' is not YYYY-MM-DD";
    return false;
  }
  // The order matters: the month is known to be in range before DaysInMonth uses it. 2026-02-29
  // has the right form but is refused here.
  if (t.year < 1601 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month)) {
    why = "there is no date " + std::string(date);
    return false;
  }
  if (time.size() != 8 || time[2] != ':' || time[5] != ':' ||
      !ParseFixedDigits(time.substr(0, 2), 2, t.hour) ||
      !ParseFixedDigits(time.substr(3, 2), 2, t.minute) ||
      !ParseFixedDigits(time.substr(6, 2), 2, t.second)) {
    why = "the time '" + std::string(time) + "' is not HH:MM:SS";
    return false;
  }
  // A leap second, written as 60, is refused.
  if (t.hour > 23 || t.minute > 59 || t.second > 59) {
    why = "there is no time " + std::string(time);
    return false;
  }
  // The caller's clock changes only when both date and time have passed.
  clock = t;
  return true;
}

// The names of the scroll actions, in the order of ScrollAction.
constexpr const char* kScrollActions[] = {"line-back", "line-forward", "page-back",
                                          "page-forward", "thumb"};

// KEY of a `down` or `up` entry.
bool ParseKeyCode(std::string_view name, int& code) {
  if (name == "shift") {
    code = vk::Shift;
  } else if (name == "ctrl") {
    code = vk::Control;
  } else if (name.size() > 2 && name.substr(0, 2) == "0x") {
    auto [end, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), code, 16);
    // "0x1b" gives 27. The lower bound refuses 0 and also a negative value, since from_chars would
    // read "0x-5" as -5.
    if (ec != std::errc() || end != name.data() + name.size() || code < 1 || code > 255) return false;
  } else if (std::optional<KeyStroke> stroke = ParseKeyStroke(name);
             stroke && (name.size() == 1 || name.find('+') == std::string_view::npos)) {
    // A name such as "shift+a" is refused because a single key event cannot carry the prefix. The
    // length test still lets the '+' key itself through.
    code = stroke->vk;  // a name without the shift+ and ctrl+ prefixes
  } else {
    return false;
  }
  return true;
}

bool ParseScroll(Words& words, InputEntry& entry, std::string& why) {
  entry.kind = InputEntry::Kind::Scroll;
  std::string_view axis = words.Next();
  if (axis != "h" && axis != "v") {
    why = "scroll needs the bar, h or v";
    return false;
  }
  entry.axis = axis == "v" ? ScrollAxis::Vertical : ScrollAxis::Horizontal;
  std::string_view action = words.Next();
  for (int i = 0; i < 5; ++i) {
    if (action == kScrollActions[i]) {
      // The index becomes the enum value, and EntryLine uses that value as an index again, so the
      // table and ScrollAction must keep the same order.
      entry.action = static_cast<ScrollAction>(i);
      // Only the thumb takes another word. Words left over after the other actions are caught by
      // ParseAction's check at the end.
      if (entry.action != ScrollAction::Thumb) return true;
      if (!ParseNumber(words.Next(), entry.code) || entry.code > 32767) {
        why = "scroll thumb needs a position in cells";
        return false;
      }
      return true;
    }
  }
  why = "scroll needs line-back, line-forward, page-back, page-forward or thumb N";
  return false;
}

// The part of an `at` entry after its time: the kind and its arguments.
bool ParseAction(Words& words, InputEntry& entry, std::string& why) {
  std::string_view verb = words.Next();
  // The servicing is an optional prefix: in "service 12 key a" the number is read and then the
  // real verb, `key`. Without it, entry.service stays 0 and the entry goes by time.
  if (verb == "service") {
    std::string_view k = words.Next();
    if (!ParseNumber(k, entry.service) || entry.service < 1) {
      why = "service needs the number of a window servicing (1 or more)";
      return false;
    }
    if (entry.service > kMaxServicing) {
      why = "the servicing " + std::string(k) + " is too large (at most " + std::to_string(kMaxServicing) + ")";
      return false;
    }
    verb = words.Next();
  }
  if (verb.empty()) {
    why = "'at MS' must be followed by what happens (key, text, doubleclick, resize, menu, shot, close)";
    return false;
  }
  auto needFile = [&](InputEntry::Kind kind, const char* what) {
    entry.kind = kind;
    // The name is one word, so "my file.txt" gives "my", and the leftover word makes the entry
    // fail at the end.
    entry.file = std::string(words.Next());
    if (entry.file.empty()) {
      why = std::string(what) + " needs a file name";
      return false;
    }
    return true;
  };
  if (verb == "key") {
    entry.kind = InputEntry::Kind::Key;
    // Literal, so that '#' can be named as a key and is not taken for a comment.
    std::string_view name = words.Next(/*literal=*/true);
    if (name.empty()) {
      why = "key needs a key name";
      return false;
    }
    std::optional<KeyStroke> stroke = ParseKeyStroke(name);
    if (!stroke) {
      why = "unknown key '" + std::string(name) + "'";
      return false;
    }
    entry.key = *stroke;
  } else if (verb == "text") {
    entry.kind = InputEntry::Kind::Text;
    std::string_view text = words.RestAfterBlank();
    if (text.empty()) {
      why = "text needs the text to type";
      return false;
    }
    std::size_t bad = 0;
    if (!Utf8ToCp932(text, entry.chars, &bad)) {
      // `bad` counts from 0 and the message from 1: a fault in the very first byte is reported as
      // byte 1.
      why = "the text cannot be typed from byte " + std::to_string(bad + 1) +
            " on: not UTF-8, or a character with no Shift_JIS code";
      return false;
    }
    // Returns without the check at the end, as the text has already taken the whole rest of the
    // line, including any '#'.
    return true;
  } else if (verb == "doubleclick") {
    entry.kind = InputEntry::Kind::DoubleClick;
  } else if (verb == "resize") {
    entry.kind = InputEntry::Kind::Resize;
    std::string_view w = words.Next(), h = words.Next();
    if (!ParseNumber(w, entry.width) || !ParseNumber(h, entry.height) || entry.width < 1 ||
        entry.height < 1 || entry.width > 32767 || entry.height > 32767) {
      why = "resize needs a width and a height in pixels (1 to 32767)";
      return false;
    }
  } else if (verb == "menu") {
    std::string_view item = words.Next();
    if (item == "copy-text") {
      if (!needFile(InputEntry::Kind::CopyText, "menu copy-text")) return false;
    } else if (item == "copy-image") {
      if (!needFile(InputEntry::Kind::CopyImage, "menu copy-image")) return false;
    } else {
      why = "unknown menu item '" + std::string(item) + "' (copy-text or copy-image)";
      return false;
    }
  } else if (verb == "shot") {
    if (!needFile(InputEntry::Kind::Shot, "shot")) return false;
  } else if (verb == "close") {
    entry.kind = InputEntry::Kind::Close;
  } else if (verb == "down" || verb == "up") {
    entry.kind = verb == "down" ? InputEntry::Kind::KeyDown : InputEntry::Kind::KeyUp;
    std::string_view name = words.Next(/*literal=*/true);
    if (!ParseKeyCode(name, entry.code)) {
      // An empty word also fails in ParseKeyCode; telling the two cases apart here gives a missing
      // key its own message.
      why = name.empty() ? std::string(verb) + " needs a key" : "unknown key '" + std::string(name) + "'";
      return false;
    }
  } else if (verb == "char") {
    entry.kind = InputEntry::Kind::Char;
    if (!ParseNumber(words.Next(), entry.code) || entry.code > 255) {
      why = "char needs a byte code from 0 to 255";
      return false;
    }
  } else if (verb == "scroll") {
    if (!ParseScroll(words, entry, why)) return false;
  } else {
    why = "unknown action '" + std::string(verb) + "'";
    return false;
  }
  // Shared by the actions that get this far, so that stray words are reported and not silently
  // ignored.
  if (!words.AtEnd()) {
    why = "unexpected '" + std::string(words.Next()) + "' at the end of the entry";
    return false;
  }
  return true;
}

}  // namespace

// The file name and the reason can both hold bytes taken from outside, the reason by quoting words
// of the script, so both are escaped.
std::string InputScriptError::Message() const {
  if (line == 0) return PrintableText(file) + ": " + PrintableText(why);
  return PrintableText(file) + ":" + std::to_string(line) + ": " + PrintableText(why);
}

// Anything already in `script` is discarded. After a failure it still holds the entries read
// before the bad line, so callers must go by the result.
bool ParseInputScript(std::string_view text, const std::string& fileName, InputScript& script,
                      InputScriptError& error) {
  script = InputScript{};
  script.fileName = fileName;
  // With the file name set here and the line number in the loop, a failing check needs to fill in
  // only the reason.
  error = InputScriptError{fileName, 0, {}};
  if (text.size() > kMaxScriptBytes) {
    error.why = "the script is too large (more than " + std::to_string(kMaxScriptBytes) + " bytes)";
    return false;
  }
  // Left in place, the mark would become part of the first word, and a first line starting with
  // `clock` or `at` would not be recognised.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte-order mark
  std::int64_t lastTime = 0;
  std::int64_t lastService = 0;
  bool clockSeen = false;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line end is still read: find gives npos, the line is all that remains,
    // and the text becomes empty.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Accepts files with CRLF line ends. The '\r' goes before the length check and would otherwise
    // end up in a text entry.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    error.line = lineNumber;
    if (line.size() > kMaxLineBytes) {
      error.why = "the line is too long (more than " + std::to_string(kMaxLineBytes) + " bytes)";
      return false;
    }
    Words words(line);
    std::string_view first = words.Next();
    if (first.empty()) continue;  // blank or comment
    if (first == "clock") {
      if (clockSeen) {
        error.why = "a second clock line";
        return false;
      }
      if (!script.entries.empty()) {
        error.why = "the clock line must come before the first entry";
        return false;
      }
      std::string_view date = words.Next(), time = words.Next();
      // A missing date or time arrives as an empty word and fails the length test in ParseClock.
      if (!ParseClock(date, time, script.clock, error.why)) return false;
      if (!words.AtEnd()) {
        error.why = "unexpected '" + std::string(words.Next()) + "' after the clock";
        return false;
      }
      clockSeen = true;
      continue;
    }
    if (first != "at") {
      error.why = "an entry starts with 'at MS' (or the line is 'clock DATE TIME'), not '" +
                  std::string(first) + "'";
      return false;
    }
    // Tested before the entry is added, so exactly kMaxEntries are accepted and the next one is
    // refused.
    if (script.entries.size() == kMaxEntries) {
      error.why = "too many entries (more than " + std::to_string(kMaxEntries) + ")";
      return false;
    }
    InputEntry entry;
    entry.line = lineNumber;
    std::string_view ms = words.Next();
    if (!ParseNumber(ms, entry.timeMs) || entry.timeMs < 0) {
      error.why = ms.empty() ? "'at' needs a time in milliseconds"
                             : "the time '" + std::string(ms) +
                                   "' is not a whole number of milliseconds";
      return false;
    }
    if (entry.timeMs > kMaxScriptTimeMs) {
      error.why = "the time " + std::string(ms) + " is too large (at most " + std::to_string(kMaxScriptTimeMs) +
                  " milliseconds)";
      return false;
    }
    // Equal times are allowed; such entries keep their order in the file.
    if (entry.timeMs < lastTime) {
      error.why = "the time " + std::to_string(entry.timeMs) + " is before the previous entry's " +
                  std::to_string(lastTime);
      return false;
    }
    if (!ParseAction(words, entry, error.why)) return false;
    // Entries without a servicing take no part in this order: servicing 5, then an entry by time,
    // then servicing 4 is refused, because lastService still holds 5.
    if (entry.service > 0 && entry.service < lastService) {
      error.why = "the servicing " + std::to_string(entry.service) +
                  " is before the previous entry's " + std::to_string(lastService);
      return false;
    }
    lastTime = entry.timeMs;
    if (entry.service > 0) lastService = entry.service;
    script.entries.push_back(std::move(entry));
  }
  // Clears the file name and line number set along the way, so success leaves an empty error.
  error = InputScriptError{};
  return true;
}

bool LoadInputScript(const std::string& path, InputScript& script, InputScriptError& error) {
  std::FILE* file = OpenStdioFile(path, "rb");
  if (!file) {
    error = InputScriptError{path, 0, std::string("cannot be read: ") + std::strerror(errno)};
    return false;
  }
  // Read up to one byte past the limit: an endless file (/dev/zero) stops there.
  std::string content;
  char buffer[4096];
  std::size_t n;
  // A file of exactly the limit gets one more read, which tells it from a longer one. The content
  // can pass the limit by at most one buffer, and ParseInputScript then refuses it for its size.
  while (content.size() <= kMaxScriptBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    content.append(buffer, n);
  }
  // errno is saved before fclose, which may change it, and the stream cannot be asked after it is
  // closed.
  int failure = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (failure) {
    error = InputScriptError{path, 0, std::string("cannot be read: ") + std::strerror(failure)};
    return false;
  }
  return ParseInputScript(content, path, script, error);
}

std::string KeyCodeName(int code) {
  if (code == vk::Shift) return "shift";
  if (code == vk::Control) return "ctrl";
  std::string name = KeyName(code);
  if (!name.empty()) return name;
  char hex[8];
  // Keys without a name are written as two hex digits, 7 as "0x07", a form ParseKeyCode reads
  // back.
  std::snprintf(hex, sizeof hex, "0x%02x", code & 0xFF);
  return hex;
}

std::string ClockLine(const LocalTime& c) {
  char line[64];
  std::snprintf(line, sizeof line, "clock %04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day,
                c.hour, c.minute, c.second);
  return line;
}

std::string EntryLine(const InputEntry& entry) {
  using Kind = InputEntry::Kind;
  std::string line = "at " + std::to_string(entry.timeMs);
  // Written only when set, since ParseAction refuses a servicing of 0.
  if (entry.service > 0) line += " service " + std::to_string(entry.service);
  switch (entry.kind) {
    case Kind::Key:
      line += " key ";
      // The prefixes go out in the documented order, so a key with both gives "shift+ctrl+NAME".
      if (entry.key.shift) line += "shift+";
      if (entry.key.ctrl) line += "ctrl+";
      line += KeyName(entry.key.vk);
      break;
    case Kind::Text: line += " text " + entry.chars; break;
    case Kind::DoubleClick: line += " doubleclick"; break;
    case Kind::Resize:
      line += " resize " + std::to_string(entry.width) + " " + std::to_string(entry.height);
      break;
    case Kind::CopyText: line += " menu copy-text " + entry.file; break;
    case Kind::CopyImage: line += " menu copy-image " + entry.file; break;
    case Kind::Shot: line += " shot " + entry.file; break;
    case Kind::Close: line += " close"; break;
    case Kind::KeyDown: line += " down " + KeyCodeName(entry.code); break;
    case Kind::KeyUp: line += " up " + KeyCodeName(entry.code); break;
    case Kind::Char: line += " char " + std::to_string(entry.code); break;
    case Kind::Scroll:
      line += entry.axis == ScrollAxis::Vertical ? " scroll v " : " scroll h ";
      line += kScrollActions[static_cast<int>(entry.action)];
      // The position follows only the thumb; after another action the parser would refuse it as an
      // unexpected word.
      if (entry.action == ScrollAction::Thumb) line += " " + std::to_string(entry.code);
      break;
  }
  return line;
}

}  // namespace bomp::platform
