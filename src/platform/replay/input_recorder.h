// Recording a session: a platform that passes everything on to the backend
// it wraps and writes what the player did as an input script, such that
// `bomp --headless --input FILE` replays the same run.
//
// Every event the program takes from the window is written with the number
// of the window servicing that took it (service_count.h): key presses and
// releases and characters one by one (down, up, char), double-clicks,
// closes, scroll-bar actions, the menu copies (whose replay saves the copy
// to bomp-copy-NNNN.txt / .png) and size changes the player made (the outer
// size; a replay's scroll bars take no room). Focus changes, single clicks
// and the window's answers to the program's own calls are not written:
// they change nothing a replay could show. Shots the player took (F12 on
// the desktop) are written as shot entries under the same file names.
//
// The clock line is the local time when the program first read it (the game
// reads it once, at its start, for its random seed), so the replay reads
// the same. Times are milliseconds since the recording began; a replay
// delivers by servicing, so they only move its clock forward in waits.
//
// Lines are written as they happen (after the clock line is known) and
// flushed, so a session that ends abruptly keeps what it recorded.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/replay/input_script.h"
#include "platform/platform.h"

namespace bomp::platform {

class RecordingWindow;

class RecordingPlatform : public Platform {
 public:
  // Records the session on `backend`, which must outlive this platform.
  explicit RecordingPlatform(Platform& backend);
  ~RecordingPlatform() override;
  RecordingPlatform(const RecordingPlatform&) = delete;
  RecordingPlatform& operator=(const RecordingPlatform&) = delete;

  // Creates (or empties) the file; false, with `error` saying why, when it
  // cannot be written.
  bool Open(const std::string& path, std::string& error);
  // Writes what is still held back and closes the file; false when a line
  // could not be written (told on stderr). Also done by the destructor.
  bool Finish();

  // A shot the backend saved by itself (the desktop's F12).
  void NoteShot(const std::string& file);

  std::unique_ptr<Window> CreateWindow(const WindowSetup& setup) override;
  bool SetClipboardText(const std::string& utf8) override;
  bool SetClipboardImage(const Image& image) override;
  void MessageBox(const std::string& title, const std::string& text, BoxIcon icon,
                  BoxButtons buttons) override;
  void Beep() override;
  LocalTime Now() override;
  std::int64_t MonotonicMs() override;
  void Sleep(std::uint32_t ms) override;
  bool Interactive() const override;

 private:
  friend class RecordingWindow;

  // An event the program took at servicing `service`.
  void Took(const Event& event, std::int64_t service);
  void Write(InputEntry entry);
  void WriteLine(const std::string& line);
  void WindowGone(RecordingWindow* window);

  Platform& backend_;
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
  std::int64_t startMs_ = 0;
  LocalTime startClock_;
  bool clockWritten_ = false;
  std::vector<std::string> heldBack_;  // lines before the clock line is known
  RecordingWindow* window_ = nullptr;
  std::int64_t lastService_ = 0;     // the servicing of the last event taken
  bool sizeSeen_ = false;            // the window's first size is its own
  Size outer_;
  int copies_ = 0;
};

}  // namespace bomp::platform
