// The window of the desktop backend: a top-level widget whose client area
// shows the presented image at its top-left, with two scroll bars that the
// caller drives, a context menu standing in for the system menu, and the
// translation of the toolkit's input events into platform Events.
//
// The picture is shown `zoom` times larger (nearest neighbour), and mouse
// positions are mapped back to image pixels. Alt+Enter toggles fullscreen:
// the image scaled by the largest whole factor that fits the screen, centred
// on black; while it lasts the client area counts as the whole image. F12
// saves what the client area shows as the next free bomp-NNNN.png in the
// working directory. Neither key is delivered as an event.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/kit/changed_boxes.h"
#include "platform/kit/event_queue.h"
#include "platform/kit/key_events.h"
#include "platform/kit/picture_scale.h"
#include "platform/kit/window_rules.h"
#include "platform/backends/qt/x11_presenter.h"

namespace bomp::platform {

class DesktopWindow;

struct DesktopWindowOptions {
  int zoom = 1;  // 1 to 4
  // Told the file name of every shot F12 saved.
  std::function<void(const std::string&)> onShot;
  // Called before every wait for an event: ends a run of pauses.
  std::function<void()> beforeWait = {};
};

// The area that shows the image (the client area proper).
class ImageView : public QWidget {
 public:
  explicit ImageView(DesktopWindow* owner, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // None where the window shows its pixels itself (see X11Presenter).
  QPaintEngine* paintEngine() const override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  DesktopWindow* owner_;
};

// The top-level widget: keys, focus, close requests and size changes.
class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(DesktopWindow* owner);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool focusNextPrevChild(bool next) override;  // Tab is a key like the others

 public:
  // Watches the window's expose events (the widget's window handle).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DesktopWindow* owner_;
};

class DesktopWindow : public Window {
 public:
  explicit DesktopWindow(const WindowSetup& setup, DesktopWindowOptions options = {});
  ~DesktopWindow() override;

  void Present(const Image& image) override;
  void PresentPart(const Image& image, const ImagePart& part) override;
  bool PollEvent(Event& event) override;
  bool WaitEvent(Event& event) override;
  void SetScrollBars(const ScrollBars& bars) override;
  void SetCaret(bool shown, const ImagePart& bar) override;
  void Destroy() override;

  // For tests and for message boxes: the top-level widget (nullptr once
  // destroyed), and the widget showing the image.
  QWidget* Widget() const { return frame_; }
  QWidget* View() const { return view_; }
  QMenu* ContextMenu() const { return menu_; }
  QScrollBar* Bar(bool vertical) const { return vertical ? vbar_ : hbar_; }

  // Fullscreen on or off (what Alt+Enter does).
  void ToggleFullScreen();
  bool IsFullScreen() const { return fullScreen_; }
  // Device-independent pixels per image pixel, and where the image's
  // pixel (0, 0) stands in the client area.
  PictureScale Scaling() const;
  int Scale() const;
  QPoint Origin() const;
  // What the client area shows now, without the caret (what F12 saves).
  QImage ShownPicture() const;
  // Saves ShownPicture as the next free bomp-NNNN.png; its name, or empty
  // when it could not be written.
  std::string SaveShot();
  // What a repaint covers, in client-area coordinates, until it is painted:
  // the parts given to PresentPart, and after a Present the bands where the
  // image differs from what the window was last painted with (all of it the
  // first time and after a change of image).
  QRegion ChangedRegion();

 private:
  friend class ImageView;
  friend class FrameWidget;

  void ReportSize();
  void OnScrollAction(bool vertical, int action);
  void PaintView(QPainter& painter, const QRect& area, bool withCaret) const;
  // Paints `boxes` (client-area coordinates) through the presenter and
  // notes them painted.
  void PaintDirect(const std::vector<QRect>& boxes);
  // Writes the pixels of `part` (client-area coordinates) straight into
  // the image the painter paints on, where it can; whether it did.
  bool WriteDirect(QPainter& painter, const QRect& part, const PictureScale& scale) const;
  // What PaintView paints of `area`, written into pixels whose client-area
  // pixel (0, 0) is `into[0]`, rows `stride` pixels apart.
  void ComposeInto(Pixel* into, qsizetype stride, const QRect& area) const;
  QRect CaretRect() const;  // the caret in client-area coordinates
  QPoint ToImage(const QPointF& p) const;
  bool HandleBackendKey(QKeyEvent* event);
  void ScheduleRepaint();  // notes that the image changed
  // Asks for the repaint of what changed once a frame's time has passed
  // since the last one; before that, when waiting, sets the timer for it
  // (a poll comes again within a tick).
  void RepaintWhenDue(bool waiting);
  // Repaints what changed since the last time: `now`, or at the toolkit's
  // next pass of its events.
  void UpdateChanged(bool now = false);
  QRegion TakeChanged();  // what changed since the last call
  std::vector<QRect> TakeChangedBoxes();  // the same as boxes, which may overlap
  void NotePainted(const QRegion& region);
  void NotePainted(const std::vector<QRect>& boxes);
  void NotePainted(const QRect& box);
  void ToggleCaret();

  FrameWidget* frame_ = nullptr;
  ImageView* view_ = nullptr;
  // Shows the view's pixels past the toolkit's painting, on an X display.
  std::unique_ptr<X11Presenter> direct_;
  mutable std::vector<Pixel> scratch_;  // image pixels read for enlarging
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  QMenu* menu_ = nullptr;
  EventQueue queue_;
  KeyEvents keys_;
  const Image* image_ = nullptr;
  QTimer repaintTimer_;
  QElapsedTimer sinceRepaint_;
  bool repaintPending_ = false;
  QElapsedTimer sinceDisplayRead_;  // invalid until the first poll
  Image painted_;            // the image pixels as the window last painted them
  bool repaintAll_ = true;
  bool compareAll_ = false;  // a Present since the last repaint: compare all of it
  int repaintsWithoutCompare_ = 0;
  QRegion unpainted_;  // asked to be repainted, not painted yet
  // In image pixels, what PresentPart said changed.
  ChangedBoxes parts_;
  QTimer caretTimer_;
  bool caretShown_ = false;
  bool caretPhase_ = false;
  QRect caret_;  // in image pixels
  bool settingBars_ = false;
  QSize imageSize_;  // the WindowSetup's client size
  DesktopWindowOptions options_;
  bool fullScreen_ = false;
  QRect normalGeometry_;  // the window's place before fullscreen
  int lastShotNumber_ = 0;
};

}  // namespace bomp::platform
