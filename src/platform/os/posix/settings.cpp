/*
 * Finds, reads and rewrites INI-style settings files in the XDG configuration directories.
 * ReadLines tags each line with its group and key; ReadSetting looks a value up among them, and
 * WriteSettings copies them out again with the new values in place, so comments and unknown lines
 * survive. Values are escaped on writing and unescaped on reading, which keeps each on one line. A
 * write calls UseStoredFile before it looks at the old file, and StoreFile once the new one has
 * taken its name.
 */
#include "platform/settings.h"
#include "platform/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bomp::platform {
namespace {

constexpr const char* kFileTail = "/bomp/runtime.ini";

// A variable set to the empty string counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return (value && *value) ? std::string(value) : fallback;
}

// One line of a settings file as it was read; entries keep unknown lines.
struct Line {
  std::string text;   // the line as written (without its line end)
  std::string group;  // the group it belongs to
  std::string key;    // empty when the line is not a key=value line
  bool header = false;
};

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The backslash is escaped as well, so that a value holding a backslash and the letter n does not
// come back as a line break.
std::string Escape(const std::string& value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// Undoes Escape. Before any other character the backslash is dropped, and a single one at the very
// end is kept.
std::string Unescape(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      char n = value[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += value[i];
    }
  }
  return out;
}

// A file that cannot be opened gives no lines, just as an empty one does.
std::vector<Line> ReadLines(const std::string& path) {
  std::vector<Line> lines;
  std::ifstream in(path, std::ios::binary);
  if (!in) return lines;
  std::string text, group;
  while (std::getline(in, text)) {
    // getline removes only the line feed, so a CR LF file would keep its CR.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    Line line{text, group, {}};
    std::string t = Trim(text);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      // A header belongs to the group it opens; lines before the first header have an empty group
      // name.
      group = t.substr(1, t.size() - 2);
      line.group = group;
      line.header = true;
    } else if (!t.empty() && t[0] != '#' && t[0] != ';') {
      std::size_t eq = t.find('=');
      if (eq != std::string::npos && eq > 0) line.key = Trim(t.substr(0, eq));
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string ValueOf(const Line& line) {
  std::string t = Trim(line.text);
  // Splits at the first '=' as ReadLines does: "dir = a=b" has the key dir and the value a=b. Call
  // it only for lines that have a key.
  return Unescape(Trim(t.substr(t.find('=') + 1)));
}

// Makes missing parents first, by recursion, with access for the owner only.
bool MakeDirectories(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::size_t slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash))) return false;
  // EEXIST covers a directory that another process made after the stat above.
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// write may take only part of the bytes, so each round goes on from where the last one stopped.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string UserSettingsPath() {
  std::string home = EnvOr("HOME", "");
  std::string base = EnvOr("XDG_CONFIG_HOME", home.empty() ? std::string() : home + "/.config");
  if (base.empty()) return {};
  return base + kFileTail;
}

// Returns the first listed path that exists, or else the first candidate. For "/a::/b" it tries
// /a/bomp/runtime.ini, then /b/bomp/runtime.ini, and falls back to the former.
std::string MachineSettingsPath() {
  const std::string dirs = EnvOr("XDG_CONFIG_DIRS", "/etc/xdg");
  std::string first;
  for (std::size_t start = 0; start <= dirs.size();) {
    // For the last entry find gives npos, which min cuts to the size; start then passes the size
    // and the loop ends.
    std::size_t end = std::min(dirs.find(':', start), dirs.size());
    std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;
    std::string path = dir + kFileTail;
    if (::access(path.c_str(), F_OK) == 0) return path;
    if (first.empty()) first = std::move(path);
  }
  return first.empty() ? std::string("/etc/xdg") + kFileTail : first;
}

std::optional<std::string> ReadSetting(const std::string& path, const std::string& group,
                                       const std::string& key) {
  if (path.empty()) return std::nullopt;
  std::optional<std::string> found;
  for (const Line& line : ReadLines(path)) {
    // The search runs to the end, so the last of several equal keys wins.
    if (line.group == group && line.key == key) found = ValueOf(line);
  }
  return found;
}

bool WriteSettings(const std::string& path, const std::string& group, const SettingValues& values) {
  if (path.empty()) return false;
  std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && !MakeDirectories(path.substr(0, slash))) return false;

  UseStoredFile(path);
  // A file that is there but cannot be read is not replaced: its other
  // groups would be lost.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK) != 0)) {
    return false;
  }
  std::vector<Line> lines = ReadLines(path);
  std::vector<bool> written(values.size(), false);
  std::ostringstream out;
  bool inGroup = false, groupSeen = false;
  // Writes the values that had no line of their own. All are then marked, so a second section of
  // the same group does not repeat them.
  auto flushMissing = [&] {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!written[i]) out << values[i].key << '=' << Escape(values[i].text) << '\n';
      written[i] = true;
    }
  };
  for (const Line& line : lines) {
    if (line.header) {
      if (inGroup) flushMissing();
      inGroup = line.group == group;
      groupSeen = groupSeen || inGroup;
      out << line.text << '\n';
      continue;
    }
    if (inGroup && !line.key.empty()) {
      bool replaced = false;
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].key == line.key) {
          // The first line with this key takes the new value and later duplicates are dropped; an
          // old one left behind would win in ReadSetting.
          if (!written[i]) out << values[i].key << '=' << Escape(values[i].text) << '\n';
          written[i] = true;
          replaced = true;
        }
      }
      if (replaced) continue;
    }
    out << line.text << '\n';
  }
  if (inGroup) flushMissing();
  if (!groupSeen) {
    out << '[' << group << "]\n";
    flushMissing();
  }

  // The temporary file lies beside the target so that rename stays within one file system and
  // replaces the old file in one step.
  std::string temp = path + ".tmp." + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The bytes are flushed to disk before the rename, so the new name does not appear ahead of its
  // contents.
  bool ok = WriteAll(fd, out.str()) && ::fsync(fd) == 0;
  // close stands first so that it runs even when writing failed.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  StoreFile(path);
  return true;
}

}  // namespace bomp::platform
