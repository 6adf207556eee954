#include "platform/backends/qt/desktop_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/files.h"
#include "platform/program_icon.h"
#include "platform/backends/qt/key_translation.h"
#include "platform/backends/qt/lost_display.h"
#include "platform/kit/shots.h"
#include "platform/kit/timing_notes.h"

namespace bomp::platform {
namespace {

// Pixels more that are painted rather than a rectangle more: through the
// toolkit a rectangle costs as much as some thousands of pixels, put on
// the display directly hardly more than its own.
constexpr int kToolkitSlack = 4096;
constexpr int kDirectSlack = 256;
// A copy of what was painted is kept for this many repaints after the last
// Present that had to be compared.
constexpr int kKeepPaintedRepaints = 60;
// Polls read the display at most this often: once a frame.
constexpr qint64 kDisplayReadNs = kFrameMs * qint64{1000000};

std::optional<MouseButton> ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

QRect ToQRect(const ImagePart& part) { return QRect(part.x, part.y, part.width, part.height); }
ImagePart ToPart(const QRect& r) { return ImagePart{r.x(), r.y(), r.width(), r.height()}; }

QImage ToQImage(const Image& image) {
  QImage copy(image.width, image.height, QImage::Format_RGB32);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(copy.scanLine(y), image.row(y), static_cast<std::size_t>(image.width) * 4);
  }
  return copy;
}

QIcon ProgramQIcon() {
  QIcon icon;
  for (int size : {16, 32}) icon.addPixmap(QPixmap::fromImage(ToQImage(ProgramIcon(size))));
  return icon;
}

}  // namespace

// ---------------------------------------------------------------- ImageView

ImageView::ImageView(DesktopWindow* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setMinimumSize(0, 0);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ImageView::paintEvent(QPaintEvent* event) {
  if (owner_->direct_) {
    const QRegion& region = event->region();
    owner_->PaintDirect(std::vector<QRect>(region.begin(), region.end()));
    return;
  }
  owner_->SettleImage();
  QPainter painter(this);
  // Rectangle by rectangle: within one the toolkit copies rows as they
  // are, where its clip to the whole region would go span by span.
  for (const QRect& r : event->region()) owner_->PaintView(painter, r, /*withCaret=*/true);
  owner_->NotePainted(event->region());
  if (owner_->image_) NoteFirstFrame();
}

QPaintEngine* ImageView::paintEngine() const {
  return owner_->direct_ ? nullptr : QWidget::paintEngine();
}

void ImageView::resizeEvent(QResizeEvent*) { owner_->ReportSize(); }

void ImageView::mousePressEvent(QMouseEvent* event) {
  if (std::optional<MouseButton> button = ButtonOf(event->button())) {
    QPoint p = owner_->ToImage(event->position());
    owner_->queue_.PushMouse(Event::Type::ButtonPress, *button, p.x(), p.y());
  }
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (std::optional<MouseButton> button = ButtonOf(event->button())) {
    QPoint p = owner_->ToImage(event->position());
    owner_->queue_.PushMouse(Event::Type::DoubleClick, *button, p.x(), p.y());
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
  setAttribute(Qt::WA_KeyCompression, false);
}

void FrameWidget::keyPressEvent(QKeyEvent* event) {
  const KeyInput key = QtKeyInput(event->key(), event->modifiers(), event->text(), /*released=*/false);
  if (owner_->HandleBackendKey(event)) {
    owner_->keys_.Keep(key);
    return;
  }
  if (!owner_->keys_.Translate(key, owner_->queue_)) QWidget::keyPressEvent(event);
}

void FrameWidget::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;  // a held key repeats its press only
  const KeyInput key = QtKeyInput(event->key(), event->modifiers(), event->text(), /*released=*/true);
  if (event->key() == Qt::Key_F12) {
    owner_->keys_.Keep(key);  // the shot key is the backend's
    return;
  }
  owner_->keys_.Translate(key, owner_->queue_);
}

void FrameWidget::inputMethodEvent(QInputMethodEvent* event) {
  PushTypedText(event->commitString().toStdString(), owner_->queue_);
  event->accept();
}

QVariant FrameWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle) {
    QRect caret = owner_->CaretRect();
    return QRect(owner_->view_->mapTo(this, caret.topLeft()), caret.size());
  }
  if (query == Qt::ImEnabled) return true;
  return QWidget::inputMethodQuery(query);
}

void FrameWidget::focusInEvent(QFocusEvent*) { owner_->queue_.Push(Event::Type::FocusIn); }
void FrameWidget::focusOutEvent(QFocusEvent*) { owner_->queue_.Push(Event::Type::FocusOut); }

void FrameWidget::closeEvent(QCloseEvent* event) {
  // The caller decides: the window stays until Destroy.
  event->ignore();
  owner_->queue_.Push(Event::Type::Close);
}

// An expose of the X window (uncovered, mapped again): what it showed is
// lost, and the screen recomposes it.
bool FrameWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && windowHandle() && windowHandle()->isExposed()) {
    owner_->queue_.Push(Event::Type::Expose);
  }
  return QWidget::eventFilter(watched, event);
}

void FrameWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) owner_->ReportSize();
  QWidget::changeEvent(event);
}

void FrameWidget::resizeEvent(QResizeEvent*) { owner_->ReportSize(); }

bool FrameWidget::focusNextPrevChild(bool) { return false; }

// ------------------------------------------------------------ DesktopWindow

DesktopWindow::DesktopWindow(const WindowSetup& setup, DesktopWindowOptions options)
    : parts_(kToolkitSlack), imageSize_(setup.client.width, setup.client.height), options_(std::move(options)) {
  options_.zoom = std::clamp(options_.zoom, 1, 4);
  // The largest factor whose client area fits the screen's available area.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize room = screen->availableGeometry().size();
    const int zoom = LargestFittingFactor(options_.zoom, [&](int factor) {
      return imageSize_.width() * factor <= room.width() && imageSize_.height() * factor <= room.height();
    });
    if (zoom != options_.zoom) {
      std::fprintf(stderr, "bomp: --zoom %d does not fit the screen (%d x %d available); showing --zoom %d\n",
                   options_.zoom, room.width(), room.height(), zoom);
      options_.zoom = zoom;
    }
  }
  frame_ = new FrameWidget(this);
  frame_->setWindowTitle(QString::fromStdString(setup.title));
  frame_->setWindowIcon(ProgramQIcon());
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
  QMenu* copy = menu_->addMenu(QString::fromUtf8(kCopyMenuLabel));
  for (const MenuItem& item : kCopyMenuItems) {
    QObject::connect(copy->addAction(QString::fromUtf8(item.label)), &QAction::triggered, frame_,
                     [this, command = item.command] { queue_.Push(Event::Type::Command, command); });
  }

  repaintTimer_.setSingleShot(true);
  repaintTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&repaintTimer_, &QTimer::timeout, view_, [this] { UpdateChanged(/*now=*/true); });
  caretTimer_.setInterval(kCaretBlinkMs);
  QObject::connect(&caretTimer_, &QTimer::timeout, view_, [this] { ToggleCaret(); });
  sinceRepaint_.start();

  // The client area shows the whole surface and can never be made larger;
  // the outer window stands at the screen's top-left.
  const QSize full = imageSize_ * options_.zoom;
  frame_->setMaximumSize(full);
  frame_->resize(full);
  frame_->move(0, 0);
  // On an X display the view puts its pixels on its own window: the
  // toolkit's painting would wait for the display at every frame. Its
  // windows are made now, where they are and as large as they start.
  if (QGuiApplication::platformName() == QLatin1String("xcb") && view_->devicePixelRatioF() == 1.0) {
    // The scroll bars stay the toolkit's to paint, in the frame's window.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    direct_ = X11Presenter::Create(view_);
    if (direct_) view_->setAttribute(Qt::WA_PaintOnScreen);
  }
  parts_ = ChangedBoxes(direct_ ? kDirectSlack : kToolkitSlack);
  frame_->show();
  if (QWindow* handle = frame_->windowHandle()) handle->installEventFilter(frame_);
  frame_->activateWindow();
}

DesktopWindow::~DesktopWindow() { Destroy(); }

void DesktopWindow::Destroy() {
  if (!frame_) return;
  repaintTimer_.stop();
  caretTimer_.stop();
  direct_.reset();
  FrameWidget* frame = frame_;
  frame_ = nullptr;
  view_ = nullptr;
  hbar_ = vbar_ = nullptr;
  menu_ = nullptr;
  image_ = nullptr;
  queue_.Clear();
  frame->hide();
  delete frame;
  // Let the display see the window go now, not at the next event wait.
  InToolkitEvents events;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  queue_.Clear();
}

void DesktopWindow::ReportSize() {
  if (!frame_ || !view_ || settingBars_) return;
  const WindowState kind = frame_->isMinimized()                     ? WindowState::Minimised
                           : (frame_->isMaximized() || fullScreen_) ? WindowState::Maximised
                                                                    : WindowState::Restored;
  // In image pixels; in fullscreen the whole image is shown.
  const int zoom = options_.zoom;
  const bool minimised = kind == WindowState::Minimised;
  QSize client = minimised ? QSize(0, 0) : fullScreen_ ? imageSize_ : view_->size() / zoom;
  QSize outer = minimised ? QSize(0, 0) : fullScreen_ ? imageSize_ : frame_->size() / zoom;
  queue_.PushResize(kind, Size{client.width(), client.height()}, Size{outer.width(), outer.height()});
}

void DesktopWindow::OnScrollAction(bool vertical, int action) {
  QScrollBar* bar = vertical ? vbar_ : hbar_;
  const ScrollAxis axis = vertical ? ScrollAxis::Vertical : ScrollAxis::Horizontal;
  ScrollAction step;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: step = ScrollAction::LineBack; break;
    case QAbstractSlider::SliderSingleStepAdd: step = ScrollAction::LineForward; break;
    case QAbstractSlider::SliderPageStepSub: step = ScrollAction::PageBack; break;
    case QAbstractSlider::SliderPageStepAdd: step = ScrollAction::PageForward; break;
    case QAbstractSlider::SliderMove:
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum:
      queue_.PushScroll(axis, ScrollAction::Thumb, bar->sliderPosition());
      return;  // the thumb follows the mouse; the caller confirms the position
    default:
      return;
  }
  // The bar moves only when the caller says so (SetScrollBars).
  bar->setSliderPosition(bar->value());
  queue_.PushScroll(axis, step);
}

bool DesktopWindow::PollEvent(Event& event) {
  if (!frame_) return false;
  if (queue_.Take(event)) return true;
  // The script services the window in bursts (a tick of the game asks some
  // twenty times within a fraction of a millisecond); the display is read
  // at most once a frame, as often as the picture changes on it: a key is
  // seen within two ticks, which no player can tell, and half the reads of
  // once a tick are saved.
  if (sinceDisplayRead_.isValid() && sinceDisplayRead_.nsecsElapsed() < kDisplayReadNs) {
    return false;
  }
  {
    InToolkitEvents events;
    RepaintWhenDue(/*waiting=*/false);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  sinceDisplayRead_.start();
  return queue_.Take(event);
}

bool DesktopWindow::WaitEvent(Event& event) {
  if (options_.beforeWait) options_.beforeWait();
  NoteWait();
  InToolkitEvents events;
  while (frame_ && queue_.Empty()) {
    RepaintWhenDue(/*waiting=*/true);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return queue_.Take(event);
}

void DesktopWindow::Present(const Image& image) {
  if (!frame_) return;
  if (image_ != &image) repaintAll_ = true;
  image_ = &image;
  compareAll_ = true;
  ScheduleRepaint();
}

void DesktopWindow::PresentPart(const Image& image, const ImagePart& part) {
  if (!frame_) return;
  if (image_ != &image) {
    image_ = &image;
    repaintAll_ = true;
  } else {
    const ImagePart box = Within(part, image.width, image.height);
    if (box.empty()) return;
    parts_.Add(box);
  }
  ScheduleRepaint();
}

void DesktopWindow::ScheduleRepaint() { repaintPending_ = true; }

void DesktopWindow::RepaintWhenDue(bool waiting) {
  if (!repaintPending_ || !view_) return;
  const qint64 since = sinceRepaint_.elapsed();
  if (since >= kFrameMs) {
    repaintTimer_.stop();
    UpdateChanged(/*now=*/true);
  } else if (waiting && !repaintTimer_.isActive()) {
    repaintTimer_.start(static_cast<int>(kFrameMs - since));
  }
}

void DesktopWindow::UpdateChanged(bool now) {
  if (!view_) return;
  repaintPending_ = false;
  sinceRepaint_.restart();
  if (now && direct_ && image_) {
    // Straight from the boxes that changed, without a region of them, and
    // what was asked for before and not painted yet.
    std::vector<QRect> changed = TakeChangedBoxes();
    changed.insert(changed.end(), unpainted_.begin(), unpainted_.end());
    if (!changed.empty()) PaintDirect(changed);
    return;
  }
  const QRegion changed = image_ ? ChangedRegion() : QRegion(view_->rect());
  if (changed.isEmpty()) return;
  // Painted at once rather than through a posted request, which would cost
  // a wake-up of the event loop and a pass of its queue for each frame.
  if (now) {
    view_->repaint(changed);
  } else {
    view_->update(changed);
  }
}

QRegion DesktopWindow::ChangedRegion() {
  if (!view_ || !image_) return QRegion();
  // What was asked for before and not painted yet is asked for again.
  QRegion changed = TakeChanged();
  if (!unpainted_.isEmpty()) changed += unpainted_;
  unpainted_ = changed;
  return changed;
}

QRegion DesktopWindow::TakeChanged() {
  const std::vector<QRect> boxes = TakeChangedBoxes();
  QRegion changed;
  for (const QRect& box : boxes) changed += box;
  return changed;
}

std::vector<QRect> DesktopWindow::TakeChangedBoxes() {
  const Image& now = *image_;
  const bool compare = compareAll_;
  compareAll_ = false;
  if (compare) {
    SettleImage();  // compared below
    repaintsWithoutCompare_ = 0;
    if (painted_.width != now.width || painted_.height != now.height) {
      painted_ = Image(now.width, now.height);
      repaintAll_ = true;
    }
  } else if (++repaintsWithoutCompare_ == kKeepPaintedRepaints) {
    // The caller says what changed: no copy of what was painted is kept
    // for comparing until it presents without saying so again.
    painted_ = Image();
  }
  const PictureScale scale = Scaling();
  std::vector<QRect> changed;
  if (!parts_.Empty()) {
    for (const ImagePart& box : parts_.Take()) changed.push_back(ToQRect(ClientBox(box, scale)));
  }
  if (repaintAll_) {
    repaintAll_ = false;
    return {view_->rect()};
  }
  if (!compare) return changed;
  // Else also the bands of rows that differ from what the window was last
  // seen to show, each as wide as its changes.
  for (const ImagePart& band : ChangedBands(now, painted_.pixels.data())) {
    changed.push_back(ToQRect(ClientBox(band, scale)));
  }
  return changed;
}

void DesktopWindow::NotePainted(const QRegion& region) {
  if (!unpainted_.isEmpty()) unpainted_ -= region;
  for (const QRect& r : region) NotePainted(r);
}

void DesktopWindow::NotePainted(const std::vector<QRect>& boxes) {
  for (const QRect& r : boxes) {
    if (!unpainted_.isEmpty()) unpainted_ -= r;
    NotePainted(r);
  }
}

void DesktopWindow::NotePainted(const QRect& r) {
  if (!image_ || painted_.width != image_->width || painted_.height != image_->height) return;
  SettleImage();  // copied below
  // The image pixels the paint covered whole, as the window shows them now.
  const ImagePart whole = Within(PixelsCoveredWhole(ToPart(r), Scaling()), image_->width, image_->height);
  for (int y = whole.y; y < whole.y + whole.height; ++y) {
    std::memcpy(painted_.row(y) + whole.x, image_->row(y) + whole.x,
                static_cast<std::size_t>(whole.width) * sizeof(Pixel));
  }
}

PictureScale DesktopWindow::Scaling() const {
  if (!fullScreen_ || !view_) return {options_.zoom, 0, 0};
  return CentredIn(imageSize_.width(), imageSize_.height(), view_->width(), view_->height());
}

int DesktopWindow::Scale() const { return Scaling().factor; }

QPoint DesktopWindow::Origin() const {
  const PictureScale scale = Scaling();
  return QPoint(scale.originX, scale.originY);
}

QPoint DesktopWindow::ToImage(const QPointF& p) const {
  const PictureScale scale = Scaling();
  return QPoint(ImagePixel(p.x(), scale.originX, scale.factor), ImagePixel(p.y(), scale.originY, scale.factor));
}

QRect DesktopWindow::CaretRect() const { return ToQRect(ClientBox(ToPart(caret_), Scaling())); }

void DesktopWindow::PaintView(QPainter& painter, const QRect& area, bool withCaret) const {
  QRect shown;
  if (image_ && image_->width > 0 && image_->height > 0) {
    // The caller's pixels as they stand, without a copy: 0xFFRRGGBB is RGB32.
    QImage picture(reinterpret_cast<const uchar*>(image_->pixels.data()), image_->width,
                   image_->height, static_cast<qsizetype>(image_->width) * 4, QImage::Format_RGB32);
    const PictureScale scale = Scaling();
    shown = ToQRect(ClientBox({0, 0, image_->width, image_->height}, scale));
    QRect part = area & shown;
    if (!part.isEmpty()) {
      // The image pixels that cover the part, and where they go.
      const ImagePart under = PixelsUnder(ToPart(part), scale);
      const QRect source = ToQRect(under);
      const QRect target = ToQRect(ClientBox(under, scale));
      if (!WriteDirect(painter, part, scale)) {
        // Whole pixels, nearest neighbour: no smoothing hint is set. The
        // clip is wanted even where the part is of whole image pixels: a
        // rectangle for a clip keeps the toolkit on its fast path, where the
        // region of the paint would send it span by span.
        painter.save();
        painter.setClipRect(part);
        painter.drawImage(target, picture, source);
        painter.restore();
      }
    }
  }
  if (!shown.contains(area)) {
    QRegion rest = QRegion(area) - QRegion(shown);
    for (const QRect& r : rest) painter.fillRect(r, Qt::black);
  }
  if (withCaret && caretShown_ && caretPhase_) {
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(CaretRect() & area, Qt::white);
  }
}

void DesktopWindow::PaintDirect(const std::vector<QRect>& boxes) {
  const QSize size = view_->size();
  Pixel* canvas = direct_->Canvas(size);
  if (!canvas) return;
  const QRect whole(QPoint(0, 0), size);
  for (const QRect& r : boxes) {
    const QRect part = r & whole;
    if (part.isEmpty()) continue;
    ComposeInto(canvas, size.width(), part);
    direct_->Put(part);
  }
  direct_->Flush();
  NotePainted(boxes);
  if (image_) NoteFirstFrame();
}

void DesktopWindow::ComposeInto(Pixel* into, qsizetype stride, const QRect& area) const {
  // What PaintView paints, without a painter: the image, black around it,
  // and the caret inverted. The image's pixels are read as they stand up to
  // date, without bringing the image itself up to date.
  const PictureScale scale = Scaling();
  QRect shown;
  if (image_ && image_->width > 0 && image_->height > 0) {
    shown = ToQRect(ClientBox({0, 0, image_->width, image_->height}, scale));
    const QRect part = area & shown;
    if (!part.isEmpty()) {
      const ImagePart wanted = PixelsUnder(ToPart(part), scale);
      if (scale.factor == 1) {
        ReadPart(*image_, wanted, into + part.y() * stride + part.x(), static_cast<std::size_t>(stride));
      } else {
        scratch_.resize(static_cast<std::size_t>(wanted.width) * wanted.height);
        ReadPart(*image_, wanted, scratch_.data(), static_cast<std::size_t>(wanted.width));
        CopyEnlarged(into, static_cast<std::size_t>(stride), ToPart(part), scale, scratch_.data(),
                     static_cast<std::size_t>(wanted.width), wanted.x, wanted.y);
      }
    }
  }
  auto each = [&](const QRect& r, auto&& change) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      Pixel* row = into + y * stride;
      for (int x = r.left(); x <= r.right(); ++x) row[x] = change(row[x]);
    }
  };
  if (!shown.contains(area)) {
    for (const QRect& r : QRegion(area) - QRegion(shown)) each(r, [](Pixel) { return Pixel{0xFF000000}; });
  }
  if (caretShown_ && caretPhase_) each(CaretRect() & area, [](Pixel p) { return p ^ 0x00FFFFFF; });
}

bool DesktopWindow::WriteDirect(QPainter& painter, const QRect& part, const PictureScale& scale) const {
  // Only into a plain 32-bit image the painter reaches by a whole-pixel
  // shift (the backing store, a shot): there every pixel is written once,
  // straight from the image, where the toolkit's drawing of an enlarged
  // copy would write each twice.
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return false;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return false;
  auto* into = static_cast<QImage*>(device);
  if (into->format() != QImage::Format_RGB32 && into->format() != QImage::Format_ARGB32_Premultiplied) {
    return false;
  }
  if (into->devicePixelRatio() != 1.0) return false;
  const QTransform shift = painter.deviceTransform();
  if (shift.type() > QTransform::TxTranslate) return false;
  const int dx = static_cast<int>(shift.dx()), dy = static_cast<int>(shift.dy());
  if (dx != shift.dx() || dy != shift.dy()) return false;
  if (!into->rect().contains(part.translated(dx, dy))) return false;
  CopyEnlarged(reinterpret_cast<Pixel*>(into->scanLine(dy)) + dx, static_cast<std::size_t>(into->bytesPerLine() / 4),
               ToPart(part), scale, image_->pixels.data(), static_cast<std::size_t>(image_->width), 0, 0);
  return true;
}

QImage DesktopWindow::ShownPicture() const {
  SettleImage();
  if (!view_) return QImage();
  QImage picture(view_->size(), QImage::Format_RGB32);
  QPainter painter(&picture);
  PaintView(painter, picture.rect(), /*withCaret=*/false);
  return picture;
}

std::string DesktopWindow::SaveShot() {
  QImage picture = ShownPicture();
  if (picture.isNull()) return {};
  Image shot(picture.width(), picture.height());
  for (int y = 0; y < shot.height; ++y) {
    std::memcpy(shot.row(y), picture.constScanLine(y), static_cast<std::size_t>(shot.width) * 4);
  }
  std::string name = SaveNumberedShot(shot, lastShotNumber_);
  if (!name.empty() && options_.onShot) options_.onShot(name);
  return name;
}

void DesktopWindow::ToggleFullScreen() {
  if (!frame_) return;
  if (!fullScreen_) {
    normalGeometry_ = frame_->geometry();
    fullScreen_ = true;
    frame_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    hbar_->hide();
    vbar_->hide();
    frame_->showFullScreen();
  } else {
    fullScreen_ = false;
    frame_->setMaximumSize(imageSize_ * options_.zoom);
    frame_->showNormal();
    frame_->setGeometry(normalGeometry_);
    // The bars come back as the caller last set them.
    hbar_->setVisible(hbar_->maximum() > 0);
    vbar_->setVisible(vbar_->maximum() > 0);
  }
  ReportSize();
  repaintAll_ = true;
  UpdateChanged();
}

bool DesktopWindow::HandleBackendKey(QKeyEvent* event) {
  const int key = event->key();
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (alt && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    if (!event->isAutoRepeat()) ToggleFullScreen();
    return true;
  }
  if (key == Qt::Key_F12 && !alt) {
    if (!event->isAutoRepeat()) SaveShot();
    return true;
  }
  return false;
}

void DesktopWindow::SetScrollBars(const ScrollBars& bars) {
  if (!frame_) return;
  auto set = [](QScrollBar* bar, int max, int position, int page) {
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
  settingBars_ = false;
  ReportSize();
}

void DesktopWindow::SetCaret(bool shown, const ImagePart& bar) {
  if (!frame_) return;
  QRect old = CaretRect();
  caretShown_ = shown;
  caret_ = QRect(bar.x, bar.y, bar.width, bar.height);
  caretPhase_ = shown;
  if (shown) {
    caretTimer_.start();
  } else {
    caretTimer_.stop();
  }
  view_->update(old);
  view_->update(CaretRect());
  if (shown) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void DesktopWindow::ToggleCaret() {
  caretPhase_ = !caretPhase_;
  if (view_) view_->update(CaretRect());
}

}  // namespace bomp::platform
