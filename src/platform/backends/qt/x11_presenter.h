// Shows pixels in the X window of a native widget straight through the
// display connection the toolkit holds, past the toolkit's own painting:
// a canvas the size of the window, in memory shared with the display where
// it can (in plain memory, sent in ordinary image requests, where it
// cannot), parts of which are put on the window.
//
// A frame costs one write to the display and no round trip: the display's
// answer to a request sent after the frame's parts tells, by the next
// frame, that it has read them, and only then is the canvas written again.
//
// Used on the main thread only, between the window's creation and its end.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace bomp::platform {

class X11Presenter {
 public:
  // For a widget shown on an X display (made native here) whose pixels are
  // 0x00RRGGBB in 32 bits, least significant byte first, as the image's
  // are; nullptr on any other window system or visual.
  static std::unique_ptr<X11Presenter> Create(QWidget* widget);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // The canvas, `size` pixels with rows of size.width() pixels; it keeps
  // what it held while the size stays. Waits, where it must, until the
  // display has read the parts put last. nullptr for an empty size.
  std::uint32_t* Canvas(QSize size);
  // Puts a part of the canvas on the window, at the same place.
  void Put(const QRect& part);
  // Sends the parts put since the last call.
  void Flush();

 private:
  struct Connection;
  explicit X11Presenter(std::unique_ptr<Connection> connection);
  void WaitForRead();
  void Release();
  void PutPlain(const QRect& part);

  std::unique_ptr<Connection> x_;
  QSize size_;
  std::uint32_t* pixels_ = nullptr;
  std::uint32_t segment_ = 0;  // the display's name of the shared memory
  bool shareable_ = true;      // false once the display refused to share
  std::vector<std::uint32_t> plain_;    // the canvas where nothing is shared
  std::vector<std::uint32_t> staging_;  // a part's rows, for image requests
  bool putSinceFlush_ = false;
  bool awaitingRead_ = false;
  unsigned int readSequence_ = 0;
};

}  // namespace bomp::platform
