/*
 * Turns Qt's window, mouse, keyboard and scroll bar activity into a single queue of Event records,
 * and paints an image that the caller owns. Handlers in the two widgets call Push or ReportSize;
 * the caller drains the queue through PollEvent or WaitEvent, which also run Qt's event
 * processing. Pixels go the other way: Present keeps a pointer and schedules an update, and Qt
 * later calls back into PaintView. A null frame_ marks the window as destroyed, and from then on
 * events are dropped and the calls from outside do nothing.
 */
#include "platform/qt/desktop_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/qt/key_translation.h"

namespace bomp::platform {
namespace {

// The display's pace: the window is repainted at most this often.
constexpr int kFrameMs = 16;
// The blink of the text caret (the original platform's default).
constexpr int kCaretBlinkMs = 530;

// Zero stands for a button that is not reported; the mouse handlers test for it and queue nothing.
int ButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    default: return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------- ImageView

ImageView::ImageView(DesktopWindow* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  // Qt does not clear the area before a paint with these attributes, so PaintView has to fill
  // every pixel it is asked for.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // The keyboard focus stays with the frame, whose handlers queue the keys.
  setFocusPolicy(Qt::NoFocus);
  setMinimumSize(0, 0);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  owner_->PaintView(painter, event->rect());
}

void ImageView::resizeEvent(QResizeEvent*) { owner_->ReportSize(); }

void ImageView::mousePressEvent(QMouseEvent* event) {
  if (int button = ButtonNumber(event->button())) {
    QPoint p = event->position().toPoint();
    owner_->Push(Event::Type::ButtonPress, button, p.x(), p.y());
  }
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so the caller
// sees ButtonPress and then DoubleClick, not two presses.
void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (int button = ButtonNumber(event->button())) {
    QPoint p = event->position().toPoint();
    owner_->Push(Event::Type::DoubleClick, button, p.x(), p.y());
  }
}

void ImageView::contextMenuEvent(QContextMenuEvent* event) {
  // popup, not exec: the caller's thread never waits inside the menu.
  owner_->menu_->popup(event->globalPos());
}

// -------------------------------------------------------------- FrameWidget

FrameWidget::FrameWidget(DesktopWindow* owner) : owner_(owner) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  // Without compression Qt does not merge quick key repeats into one event with longer text.
  setAttribute(Qt::WA_KeyCompression, false);
}

void FrameWidget::keyPressEvent(QKeyEvent* event) {
  TranslatedPress press = TranslateKeyPress(event->key(), event->modifiers(), event->text());
  if (!press.deliver) {
    QWidget::keyPressEvent(event);
    return;
  }
  // KeyDown is queued ahead of the characters the same press produces. A press may give either one
  // alone.
  if (press.vk) owner_->Push(Event::Type::KeyDown, press.vk);
  // The cast keeps codes above 127 positive: where char is signed, byte 0x83 would otherwise
  // arrive as -125 instead of 131.
  for (char c : press.chars) owner_->Push(Event::Type::Char, static_cast<unsigned char>(c));
}

void FrameWidget::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;  // a held key repeats its press only
  int vk = VirtualKeyForQtKey(event->key(), event->modifiers());
  // Shift and Ctrl are always let go, so that the held modifiers never stick.
  bool system = (event->modifiers() & Qt::AltModifier) || event->key() == Qt::Key_Alt;
  if (vk && (!system || vk == vk::Shift || vk == vk::Control || vk == vk::F10)) {
    owner_->Push(Event::Type::KeyUp, vk);
  }
}

// Only committed text is queued, one Char event per char; text still being composed is not passed
// on.
void FrameWidget::inputMethodEvent(QInputMethodEvent* event) {
  for (char c : CommittedTextChars(event->commitString())) {
    owner_->Push(Event::Type::Char, static_cast<unsigned char>(c));
  }
  event->accept();
}

// caret_ is in the view's coordinates, but Qt asks the frame, which has the focus, so the corner
// is mapped to the frame first.
QVariant FrameWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle) {
    return QRect(owner_->view_->mapTo(this, owner_->caret_.topLeft()), owner_->caret_.size());
  }
  if (query == Qt::ImEnabled) return true;
  return QWidget::inputMethodQuery(query);
}

void FrameWidget::focusInEvent(QFocusEvent*) { owner_->Push(Event::Type::FocusIn); }
void FrameWidget::focusOutEvent(QFocusEvent*) { owner_->Push(Event::Type::FocusOut); }

void FrameWidget::closeEvent(QCloseEvent* event) {
  // The caller decides: the window stays until Destroy.
  event->ignore();
  owner_->Push(Event::Type::Close);
}

// Minimizing or maximizing is a change in its own right, even if no resize event comes with it.
void FrameWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) owner_->ReportSize();
  QWidget::changeEvent(event);
}

void FrameWidget::resizeEvent(QResizeEvent*) { owner_->ReportSize(); }

// Refusing the focus change lets Tab and Shift+Tab reach keyPressEvent like other keys.
bool FrameWidget::focusNextPrevChild(bool) { return false; }

// ------------------------------------------------------------ DesktopWindow

DesktopWindow::DesktopWindow(const WindowSpec& spec) {
  frame_ = new FrameWidget(this);
  frame_->setWindowTitle(QString::fromStdString(spec.title));
  auto* layout = new QGridLayout(frame_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new ImageView(this, frame_);
  hbar_ = new QScrollBar(Qt::Horizontal, frame_);
  vbar_ = new QScrollBar(Qt::Vertical, frame_);
  for (QScrollBar* bar : {hbar_, vbar_}) {
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setRange(0, 0);
    bar->hide();
    bool vertical = bar == vbar_;
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                     [this, vertical](int action) { OnScrollAction(vertical, action); });
  }
  layout->addWidget(view_, 0, 0);
  layout->addWidget(vbar_, 0, 1);
  layout->addWidget(hbar_, 1, 0);

  menu_ = new QMenu(frame_);
  QMenu* copy = menu_->addMenu(QString::fromUtf8("コピー(&Y)"));
  QObject::connect(copy->addAction(QString::fromUtf8("テキスト(&T)")), &QAction::triggered, frame_,
                   [this] { Push(Event::Type::Command, kCommandCopyText); });
  QObject::connect(copy->addAction(QString::fromUtf8("テキスト/グラフィック(&M)")),
                   &QAction::triggered, frame_,
                   [this] { Push(Event::Type::Command, kCommandCopyTextAndGraphics); });

  // Single shot, so the timer is inactive again after it fires and ScheduleRepaint can arm it for
  // the next frame.
  repaintTimer_.setSingleShot(true);
  repaintTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&repaintTimer_, &QTimer::timeout, view_, [this] { view_->update(); });
  caretTimer_.setInterval(kCaretBlinkMs);
  QObject::connect(&caretTimer_, &QTimer::timeout, view_, [this] { ToggleCaret(); });
  sinceRepaint_.start();

  // The client area shows the whole surface and can never be made larger;
  // the outer window stands at the screen's top-left.
  frame_->setMaximumSize(spec.clientWidth, spec.clientHeight);
  frame_->resize(spec.clientWidth, spec.clientHeight);
  frame_->move(0, 0);
  frame_->show();
  frame_->activateWindow();
}

DesktopWindow::~DesktopWindow() { Destroy(); }

// The members are cleared before the frame is deleted because hiding and deleting can still call
// the handlers; Push and ReportSize then see a null frame_ and return. Deleting the frame also
// deletes its children: the view, the bars and the menu. A second call, such as the destructor's,
// returns at once.
void DesktopWindow::Destroy() {
  if (!frame_) return;
  repaintTimer_.stop();
  caretTimer_.stop();
  FrameWidget* frame = frame_;
  frame_ = nullptr;
  view_ = nullptr;
  hbar_ = vbar_ = nullptr;
  menu_ = nullptr;
  image_ = nullptr;
  queue_.clear();
  frame->hide();
  delete frame;
  // Let the display see the window go now, not at the next event wait.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  queue_.clear();
}

void DesktopWindow::Push(const Event& event) {
  if (frame_) queue_.push_back(event);
}

void DesktopWindow::Push(Event::Type type, int code, int x, int y) {
  Event event;
  event.type = type;
  event.code = code;
  event.x = x;
  event.y = y;
  Push(event);
}

// Code 0 is a normal window, 1 minimized, 2 maximized. Minimizing a 640 x 480 window queues code 1
// with all sizes zero, and restoring it queues code 0 with the real sizes. Both widgets' resize
// handlers come here, so a call that finds nothing new queues nothing.
void DesktopWindow::ReportSize() {
  if (!frame_ || !view_ || settingBars_) return;
  int kind = frame_->isMinimized() ? 1 : frame_->isMaximized() ? 2 : 0;
  QSize client = kind == 1 ? QSize(0, 0) : view_->size();
  QSize outer = kind == 1 ? QSize(0, 0) : frame_->size();
  if (kind == lastSizeKind_ && client == lastClient_ && outer == lastOuter_) return;
  lastSizeKind_ = kind;
  lastClient_ = client;
  lastOuter_ = outer;
  Event event;
  event.type = Event::Type::Resize;
  event.code = kind;
  event.x = client.width();
  event.y = client.height();
  event.outerWidth = outer.width();
  event.outerHeight = outer.height();
  Push(event);
}

void DesktopWindow::OnScrollAction(bool vertical, int action) {
  QScrollBar* bar = vertical ? vbar_ : hbar_;
  Event event;
  event.type = Event::Type::Scroll;
  event.code = vertical ? 1 : 0;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: event.action = ScrollAction::LineBack; break;
    case QAbstractSlider::SliderSingleStepAdd: event.action = ScrollAction::LineForward; break;
    case QAbstractSlider::SliderPageStepSub: event.action = ScrollAction::PageBack; break;
    case QAbstractSlider::SliderPageStepAdd: event.action = ScrollAction::PageForward; break;
    case QAbstractSlider::SliderMove:
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum:
      event.action = ScrollAction::Thumb;
      // While actionTriggered is being handled, sliderPosition() already holds the new place and
      // value() still the old one.
      event.x = bar->sliderPosition();
      Push(event);
      return;  // the thumb follows the mouse; the caller confirms the position
    default:
      return;
  }
  // The bar moves only when the caller says so (SetScrollBars).
  bar->setSliderPosition(bar->value());
  Push(event);
}

bool DesktopWindow::TakeQueued(Event& event) {
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

// Events already queued are handed out before Qt runs again. False means that one round of
// processing brought nothing, or that the window is destroyed.
bool DesktopWindow::PollEvent(Event& event) {
  if (!frame_) return false;
  if (TakeQueued(event)) return true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return TakeQueued(event);
}

bool DesktopWindow::WaitEvent(Event& event) {
  // One round may handle only paints or timers and queue nothing, hence the loop. It also ends
  // when the window is destroyed meanwhile, and the result is then false.
  while (frame_ && queue_.empty()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return TakeQueued(event);
}

// Only the address is kept, and every later paint reads through it. The image must stay alive and
// in place until another is presented or the window is destroyed.
void DesktopWindow::Present(const Image& image) {
  if (!frame_) return;
  image_ = &image;
  ScheduleRepaint();
}

void DesktopWindow::ScheduleRepaint() {
  // A pending timer already covers this request, so many calls within one frame lead to one
  // update.
  if (repaintTimer_.isActive()) return;
  qint64 since = sinceRepaint_.elapsed();
  if (since >= kFrameMs) {
    view_->update();
  } else {
    // Waits out the rest of the frame: 5 ms after the last paint, the timer runs for 11 ms.
    repaintTimer_.start(static_cast<int>(kFrameMs - since));
  }
}

void DesktopWindow::PaintView(QPainter& painter, const QRect& area) {
  // The pace counts from real paints, including those for the caret or an uncovered window.
  sinceRepaint_.restart();
  QRect shown;
  if (image_ && image_->width > 0 && image_->height > 0) {
    // The caller's pixels as they stand, without a copy: 0xFFRRGGBB is RGB32.
    QImage picture(reinterpret_cast<const uchar*>(image_->pixels.data()), image_->width,
                   image_->height, static_cast<qsizetype>(image_->width) * 4, QImage::Format_RGB32);
    shown = QRect(0, 0, image_->width, image_->height);
    QRect part = area & shown;
    // Whole device pixels per image pixel, nearest neighbour (no smoothing hint).
    if (!part.isEmpty()) painter.drawImage(part, picture, part);
  }
  // What the image does not cover turns black: a 640-wide area over a 600-wide image gets a
  // 40-pixel strip. With no image, shown is empty and the whole area is filled.
  QRegion rest = QRegion(area) - QRegion(shown);
  for (const QRect& r : rest) painter.fillRect(r, Qt::black);
  // XOR with white inverts what lies below, so the caret shows on any colour: black becomes white,
  // blue becomes yellow. The picture must be drawn first, since a second XOR over the same pixels
  // would erase the caret.
  if (caretShown_ && caretPhase_) {
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(caret_ & area, Qt::white);
  }
}

void DesktopWindow::SetScrollBars(const ScrollBars& bars) {
  if (!frame_) return;
  auto set = [](QScrollBar* bar, int max, int position, int page) {
    // The range goes first because setValue clamps to it: with an old maximum of 10, position 40
    // would end up as 10.
    bar->setRange(0, std::max(0, max));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(1);
    bar->setValue(position);
    bar->setVisible(max > 0);
  };
  // Both bars change before the client area's new size is told, once.
  settingBars_ = true;
  set(hbar_, bars.horizontalMax, bars.horizontalPosition, bars.horizontalPage);
  set(vbar_, bars.verticalMax, bars.verticalPosition, bars.verticalPage);
  // Cleared before the call below, since ReportSize returns early while the flag is set.
  settingBars_ = false;
  ReportSize();
}

QRect DesktopWindow::CaretRect() const { return caret_; }

void DesktopWindow::SetCaret(bool shown, int x, int y, int w, int h) {
  if (!frame_) return;
  QRect old = caret_;
  caretShown_ = shown;
  caret_ = QRect(x, y, w, h);
  // A caret that is set again starts lit, and start() restarts the blink interval, so it stays
  // visible while it moves.
  caretPhase_ = shown;
  if (shown) {
    caretTimer_.start();
  } else {
    caretTimer_.stop();
  }
  // Both places are repainted: the old one to remove the inverted pixels, the new one to draw
  // them.
  view_->update(old);
  view_->update(caret_);
  // Makes the input method ask inputMethodQuery for the caret's new place.
  if (shown) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void DesktopWindow::ToggleCaret() {
  caretPhase_ = !caretPhase_;
  if (view_) view_->update(caret_);
}

}  // namespace bomp::platform
