// Temporary: the operations of the screen, text and data areas that the
// frame calls, reached through this table until those areas provide them.
// Each entry is replaced by a direct call once the real function exists.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"
#include "screen/window_data.h"

namespace bomp::frame {

struct Links {
  screen::WindowData* (*mainWindow)() = nullptr;
  void (*handleEvent)(screen::WindowData&, const platform::Event&) = nullptr;
  void (*destroyMainWindow)() = nullptr;
  int (*createMainWindow)(platform::Platform&, const std::string& title) = nullptr;
  void (*writeCellText)(screen::WindowData&, const char* bytes, std::size_t length) = nullptr;
  void (*repaint)(screen::WindowData&) = nullptr;
  void (*setCaretShown)(screen::WindowData&, bool shown) = nullptr;
  bool (*loadFonts)(std::string& problem) = nullptr;
  void (*prepareData)() = nullptr;
  void (*resetFloatingPoint)() = nullptr;
  void (*closeAllFiles)() = nullptr;
};

Links& LinkTable();

// Shorthands used throughout the frame; each copes with a missing entry.
screen::WindowData* MainWindow();
void DispatchEvent(screen::WindowData& window, const platform::Event& event);
void DestroyMainWindow();
void WriteText(screen::WindowData& window, const std::string& bytes);

}  // namespace bomp::frame
