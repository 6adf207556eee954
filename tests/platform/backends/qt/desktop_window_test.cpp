// The desktop backend under Qt's offscreen platform: synthetic toolkit
// events in, platform Events out.
#include "platform/backends/qt/desktop_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QExposeEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <filesystem>

#include "platform/event_text.h"
#include "support/test_support.h"
#include "platform/backends/qt/desktop_platform.h"
#include "platform/kit/keys_names.h"
#include "platform/backends/qt/key_translation.h"
#include "platform/kit/paced_sleep.h"
#include "platform/system_clock.h"

namespace bomp::platform {
namespace {

// The events of a text from PollAll without the exposes: the window system
// sends one whenever it sees fit (a loaded machine shows more of them).
std::string WithoutExposes(const std::string& events) {
  std::string kept;
  std::size_t start = 0;
  while (start < events.size()) {
    std::size_t end = events.find(' ', start);
    if (end == std::string::npos) end = events.size();
    const std::string event = events.substr(start, end - start);
    if (event != "Expose") kept += (kept.empty() ? "" : " ") + event;
    start = end + 1;
  }
  return kept;
}

Platform& Desktop() {
  static int argc = 1;
  static char name[] = "test_platform";
  static char* argv[] = {name, nullptr};
  // A screen large enough for every zoom factor (the window fits the screen).
  static const std::string offscreen =
      "offscreen:configfile=" + (std::filesystem::path(__FILE__).parent_path() / "large_screen.json").string();
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!QApplication::instance() && qpa && std::string(qpa) == "offscreen") {
    setenv("QT_QPA_PLATFORM", offscreen.c_str(), 1);
  }
  // Made once and never destroyed: a QApplication must not be destroyed
  // among the static objects at exit, after Qt's own.
  static Platform* platform = MakeDesktopPlatform(argc, argv).release();
  return *platform;
}

class DesktopWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = Desktop().CreateWindow(WindowSetup{"GAME", {640, 432}});
    ASSERT_TRUE(window_);
    desktop_ = dynamic_cast<DesktopWindow*>(window_.get());
    ASSERT_TRUE(desktop_);
    Drain();  // what showing the window brings (its size, the focus)
  }

  // The events waiting, in order, without the exposes; DrainWithExposes
  // keeps them.
  std::string Drain() { return WithoutExposes(DrainWithExposes()); }
  std::string DrainWithExposes() { return PollAll(*window_); }

  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text = {},
           bool autoRepeat = false) {
    QKeyEvent event(type, key, mods, text, autoRepeat);
    QApplication::sendEvent(desktop_->Widget(), &event);
  }
  void Press(int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    Key(QEvent::KeyPress, key, mods, text);
  }

  std::unique_ptr<Window> window_;
  DesktopWindow* desktop_ = nullptr;
};

TEST_F(DesktopWindowTest, KeysGiveVirtualKeysAndWindowsCharacters) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    const char* events;
  };
  const Case cases[] = {
      {Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), "KeyDown(67) Char(3)"},
      {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), "KeyDown(65) Char(97)"},
      {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), "KeyDown(65) Char(65)"},
      {Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"), "KeyDown(49) Char(33)"},
      {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), "KeyDown(32) Char(32)"},
      {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), "KeyDown(13) Char(13)"},
      {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), "KeyDown(13) Char(13)"},
      {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), "KeyDown(27) Char(27)"},
      {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), "KeyDown(8) Char(8)"},
      {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), "KeyDown(9) Char(9)"},
      {Qt::Key_Backtab, Qt::ShiftModifier, {}, "KeyDown(9) Char(9)"},
      {Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"), "KeyDown(46)"},
      {Qt::Key_Home, Qt::NoModifier, {}, "KeyDown(36)"},
      {Qt::Key_Left, Qt::NoModifier, {}, "KeyDown(37)"},
      {Qt::Key_PageDown, Qt::NoModifier, {}, "KeyDown(34)"},
      {Qt::Key_Insert, Qt::NoModifier, {}, "KeyDown(45)"},
      {Qt::Key_Clear, Qt::NoModifier, {}, "KeyDown(12)"},
      {Qt::Key_F1, Qt::NoModifier, {}, "KeyDown(112)"},
      {Qt::Key_F11, Qt::NoModifier, {}, "KeyDown(122)"},
      {Qt::Key_Shift, Qt::ShiftModifier, {}, "KeyDown(16)"},
      {Qt::Key_Control, Qt::ControlModifier, {}, "KeyDown(17)"},
      {Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"), "KeyDown(101) Char(53)"},
      {Qt::Key_F10, Qt::NoModifier, {}, "KeyDown(121)"},
      // Keys with Alt are the system's; F10 is still a function key.
      {Qt::Key_X, Qt::AltModifier, QStringLiteral("x"), ""},
      {Qt::Key_F10, Qt::AltModifier, {}, "KeyDown(121)"},
      // Japanese text typed straight from the keyboard: two Shift_JIS bytes.
      {0, Qt::NoModifier, QString::fromUtf8("あ"), "Char(130) Char(160)"},
      // A character with no Shift_JIS code gives nothing.
      {0, Qt::NoModifier, QString::fromUtf8("😀"), ""},
  };
  for (const Case& c : cases) {
    Press(c.key, c.mods, c.text);
    EXPECT_EQ(Drain(), c.events) << c.text.toStdString() << " key " << c.key;
  }
}

TEST_F(DesktopWindowTest, ReleasesGiveKeyUpButNotForRepeats) {
  Press(Qt::Key_Shift, Qt::ShiftModifier);
  Key(QEvent::KeyPress, Qt::Key_Home, Qt::ShiftModifier, {}, true);
  Key(QEvent::KeyRelease, Qt::Key_Home, Qt::ShiftModifier, {}, true);
  Key(QEvent::KeyRelease, Qt::Key_Home, Qt::ShiftModifier);
  Key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_EQ(Drain(), "KeyDown(16) KeyDown(36) KeyUp(36) KeyUp(16)");
  // Keys let go while Alt is held are the system's, as on Windows; Alt
  // let go after them gives its KeyUp.
  Press(Qt::Key_Alt, Qt::AltModifier);
  Key(QEvent::KeyRelease, Qt::Key_Shift, Qt::AltModifier);
  Key(QEvent::KeyRelease, Qt::Key_X, Qt::AltModifier);
  Key(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(Drain(), "KeyUp(18)");
}

TEST_F(DesktopWindowTest, InputMethodTextGivesShiftJisBytes) {
  QInputMethodEvent event;
  event.setCommitString(QString::fromUtf8("動く"));
  QApplication::sendEvent(desktop_->Widget(), &event);
  EXPECT_EQ(Drain(), "Char(147) Char(174) Char(130) Char(173)");
}

TEST_F(DesktopWindowTest, MouseButtonsAndDoubleClicks) {
  QPointF at(10, 20);
  QMouseEvent press(QEvent::MouseButtonPress, at, desktop_->View()->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(desktop_->View(), &press);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, desktop_->View()->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(desktop_->View(), &twice);
  QMouseEvent middle(QEvent::MouseButtonDblClick, at, desktop_->View()->mapToGlobal(at),
                     Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(desktop_->View(), &middle);
  EXPECT_EQ(Drain(), "ButtonPress(1,10,20) DoubleClick(1,10,20) DoubleClick(3,10,20)");
}

TEST_F(DesktopWindowTest, CloseRequestIsReportedAndTheWindowStays) {
  QCloseEvent close;
  QApplication::sendEvent(desktop_->Widget(), &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_EQ(Drain(), "Close");
  ASSERT_TRUE(desktop_->Widget());
  EXPECT_TRUE(desktop_->Widget()->isVisible());
  window_->Destroy();
  EXPECT_EQ(desktop_->Widget(), nullptr);
  Event e;
  EXPECT_FALSE(window_->PollEvent(e));
  EXPECT_FALSE(window_->WaitEvent(e));
}

TEST_F(DesktopWindowTest, AnExposeOfTheWindowIsReported) {
  QWindow* handle = desktop_->Widget()->windowHandle();
  ASSERT_TRUE(handle);
  ASSERT_TRUE(handle->isExposed());
  DrainWithExposes();
  QExposeEvent expose{QRegion(0, 0, 640, 432)};
  QApplication::sendEvent(handle, &expose);
  const std::string events = DrainWithExposes();
  EXPECT_NE(events.find("Expose"), std::string::npos) << events;
  EXPECT_EQ(WithoutExposes(events), "");
}

TEST_F(DesktopWindowTest, ContextMenuHoldsTheTwoCopies) {
  QList<QAction*> top = desktop_->ContextMenu()->actions();
  ASSERT_EQ(top.size(), 1);
  EXPECT_EQ(top[0]->text().toStdString(), "コピー(&Y)");
  QList<QAction*> copies = top[0]->menu()->actions();
  ASSERT_EQ(copies.size(), 2);
  EXPECT_EQ(copies[0]->text().toStdString(), "テキスト(&T)");
  EXPECT_EQ(copies[1]->text().toStdString(), "テキスト/グラフィック(&M)");
  copies[0]->trigger();
  copies[1]->trigger();
  EXPECT_EQ(Drain(), "Command(103) Command(104)");
}

TEST_F(DesktopWindowTest, ScrollBarsFollowTheCallerAndReportActions) {
  window_->SetScrollBars(ScrollBars{0, 0, 0, 4, 2, 20});
  QScrollBar* v = desktop_->Bar(true);
  EXPECT_TRUE(v->isVisibleTo(desktop_->Widget()));
  EXPECT_FALSE(desktop_->Bar(false)->isVisibleTo(desktop_->Widget()));
  EXPECT_EQ(v->maximum(), 4);
  EXPECT_EQ(v->value(), 2);
  Drain();  // the bar took room from the client area
  v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  v->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(v->value(), 2);  // the bar moves only when the caller says so
  v->setSliderDown(true);
  v->setSliderPosition(3);
  v->setSliderDown(false);
  EXPECT_EQ(Drain(), "Scroll(1,1,0) Scroll(1,2,0) Scroll(1,4,3)");
  window_->SetScrollBars(ScrollBars{});
  EXPECT_FALSE(v->isVisibleTo(desktop_->Widget()));
}

TEST_F(DesktopWindowTest, SizeChangesReportClientAndOuterSizeWithinTheLimit) {
  desktop_->Widget()->resize(320, 200);
  EXPECT_EQ(Drain(), "Resize(0,320,200,320,200)");
  window_->SetScrollBars(ScrollBars{50, 0, 40, 13, 0, 11});
  std::string shown = Drain();
  int bar = desktop_->Bar(true)->sizeHint().width();
  EXPECT_EQ(shown, "Resize(0," + std::to_string(320 - bar) + "," +
                       std::to_string(200 - desktop_->Bar(false)->sizeHint().height()) +
                       ",320,200)");
  desktop_->Widget()->resize(2000, 2000);
  EXPECT_EQ(desktop_->Widget()->size(), QSize(640, 432));
}

TEST_F(DesktopWindowTest, ShowsThePresentedImageAtTheTopLeft) {
  Image image(640, 432, MakePixel(0, 0, 0));
  image.at(0, 0) = MakePixel(255, 0, 0);
  image.at(639, 431) = MakePixel(0, 0, 255);
  image.at(100, 50) = MakePixel(1, 2, 3);
  window_->Present(image);
  QImage shown = desktop_->View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.width(), 640);
  ASSERT_EQ(shown.height(), 432);
  EXPECT_EQ(shown.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(shown.pixel(639, 431), 0xFF0000FFu);
  EXPECT_EQ(shown.pixel(100, 50), 0xFF010203u);
  EXPECT_EQ(shown.pixel(1, 1), 0xFF000000u);
  // Later changes to the caller's image show at the next repaint: no copy.
  image.at(1, 1) = MakePixel(9, 8, 7);
  window_->Present(image);
  shown = desktop_->View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(1, 1), 0xFF090807u);
}

TEST_F(DesktopWindowTest, WaitEventBlocksUntilAnEventArrives) {
  QTimer::singleShot(30, desktop_->Widget(), [this] { Press(Qt::Key_Z, Qt::NoModifier, "z"); });
  std::int64_t start = Desktop().MonotonicMs();
  Event e;
  ASSERT_TRUE(window_->WaitEvent(e));
  EXPECT_EQ(Describe(e), "KeyDown(90)");
  EXPECT_GE(Desktop().MonotonicMs() - start, 25);
  ASSERT_TRUE(window_->WaitEvent(e));
  EXPECT_EQ(Describe(e), "Char(122)");
}

// A window of its own, made with options.
struct ZoomedWindow {
  explicit ZoomedWindow(int zoom, std::function<void(const std::string&)> onShot = {}) {
    Desktop();  // the application exists
    window = std::make_unique<DesktopWindow>(WindowSetup{"GAME", {640, 432}},
                                             DesktopWindowOptions{zoom, std::move(onShot)});
  }
  std::string Drain() { return WithoutExposes(PollAll(*window)); }
  void Press(int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(window->Widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(window->Widget(), &release);
  }
  std::unique_ptr<DesktopWindow> window;
};

Image TestPicture() {
  Image image(640, 432, MakePixel(0, 0, 0));
  image.at(0, 0) = MakePixel(255, 0, 0);
  image.at(1, 1) = MakePixel(0, 255, 0);
  image.at(639, 431) = MakePixel(0, 0, 255);
  return image;
}

TEST(DesktopZoom, EachImagePixelIsASquareAndTheMouseMapsBack) {
  ZoomedWindow zoomed(3);
  DesktopWindow& w = *zoomed.window;
  // The client area counts in image pixels, and can grow no larger.
  EXPECT_EQ(zoomed.Drain().substr(0, 25), "Resize(0,640,432,640,432)");
  EXPECT_EQ(w.View()->size(), QSize(1920, 1296));
  w.Widget()->resize(5000, 5000);
  EXPECT_EQ(w.Widget()->size(), QSize(1920, 1296));
  Image image = TestPicture();
  w.Present(image);
  QImage shown = w.ShownPicture();
  ASSERT_EQ(shown.size(), QSize(1920, 1296));
  for (QPoint p : {QPoint(0, 0), QPoint(2, 2)}) EXPECT_EQ(shown.pixel(p), 0xFFFF0000u) << p.x();
  for (QPoint p : {QPoint(3, 3), QPoint(5, 5)}) EXPECT_EQ(shown.pixel(p), 0xFF00FF00u) << p.x();
  EXPECT_EQ(shown.pixel(6, 6), 0xFF000000u);
  EXPECT_EQ(shown.pixel(1917, 1293), 0xFF0000FFu);
  EXPECT_EQ(shown.pixel(1916, 1293), 0xFF000000u);

  QPointF at(8, 11);
  QMouseEvent press(QEvent::MouseButtonPress, at, w.View()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.View(), &press);
  EXPECT_EQ(zoomed.Drain(), "ButtonPress(1,2,3)");

  // Halved on the screen: half as many image pixels in the client area.
  w.Widget()->resize(960, 648);
  EXPECT_EQ(zoomed.Drain(), "Resize(0,320,216,320,216)");
}

// Every pixel of the client area is the image pixel under it, whether the
// whole area is painted or parts that begin and end inside image pixels.
TEST(DesktopZoom, EnlargedPicturesMatchPixelForPixel) {
  for (int zoom : {2, 3}) {
    SCOPED_TRACE(zoom);
    ZoomedWindow zoomed(zoom);
    DesktopWindow& w = *zoomed.window;
    zoomed.Drain();
    Image image(640, 432);
    for (int y = 0; y < 432; ++y) {
      for (int x = 0; x < 640; ++x) image.at(x, y) = MakePixel(x * 7 + y, y * 13 + x * 3, x ^ y);
    }
    w.Present(image);
    auto expected = [&](int x, int y) { return image.at(x / zoom, y / zoom); };
    const QImage shown = w.ShownPicture();
    ASSERT_EQ(shown.size(), QSize(640, 432) * zoom);
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        ASSERT_EQ(shown.pixel(x, y), expected(x, y)) << x << "," << y;
      }
    }
    // Written straight into a plain image, or drawn by the toolkit into one
    // of another format.
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
      QImage screen(w.View()->size(), format);
      screen.fill(Qt::gray);
      const QRegion parts = QRegion(QRect(1, 1, 5, 7)) + QRegion(QRect(101, 53, 77, 1)) +
                            QRegion(QRect(640 * zoom - 3, 432 * zoom - 5, 3, 5));
      // (render puts the region's top-left corner at the offset given)
      w.View()->render(&screen, parts.boundingRect().topLeft(), parts, QWidget::RenderFlags());
      for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
          const QRgb want = parts.contains(QPoint(x, y)) ? expected(x, y) : QColor(Qt::gray).rgb();
          ASSERT_EQ(screen.pixel(x, y), want) << x << "," << y << " format " << format;
        }
      }
    }
  }
}

TEST(DesktopZoom, RepaintingWhatChangedShowsTheWholeImage) {
  ZoomedWindow zoomed(2);
  DesktopWindow& w = *zoomed.window;
  zoomed.Drain();
  Image image = TestPicture();
  w.Present(image);
  QImage screen(w.View()->size(), QImage::Format_RGB32);
  screen.fill(Qt::gray);
  w.View()->render(&screen, QPoint(), w.ChangedRegion());
  EXPECT_EQ(screen, w.ShownPicture());
  // Changes here and there, one pixel wide, in one band and across bands.
  for (int step = 0; step < 20; ++step) {
    const int x = (step * 37) % 640, y = (step * 53) % 432;
    for (int dy = 0; dy < 3 && y + dy < 432; ++dy) {
      image.at(x, y + dy) = MakePixel(step * 10, 255 - step * 10, 0);
    }
    image.at(639 - x, 431 - y) = MakePixel(0, 0, step * 12);
    w.Present(image);
    QRegion changed = w.ChangedRegion();
    int area = 0;
    for (const QRect& r : changed) area += r.width() * r.height();
    EXPECT_GT(area, 0);
    EXPECT_LE(area, 2 * 2 * 8 * 640);  // two bands at most
    // (render puts the region's top-left corner at the offset given)
    w.View()->render(&screen, changed.boundingRect().topLeft(), changed);
    QImage want = w.ShownPicture();
    for (int y = 0; y < want.height(); ++y) {
      for (int x = 0; x < want.width(); ++x) {
        ASSERT_EQ(screen.pixel(x, y), want.pixel(x, y)) << step << " at " << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(w.ChangedRegion().isEmpty());

  // A change that is painted and then undone before the next look is
  // still seen: the window shows the pixel as it was painted.
  image.at(100, 100) = MakePixel(255, 255, 255);
  image.at(102, 100) = MakePixel(255, 255, 255);
  w.Present(image);
  QRegion band = w.ChangedRegion();  // pixels 100 to 102 of a band
  image.at(101, 100) = MakePixel(1, 1, 1);  // drawn before the paint
  w.View()->render(&screen, band.boundingRect().topLeft(), band);
  image.at(101, 100) = MakePixel(0, 0, 0);  // and erased again
  w.Present(image);
  QRegion again = w.ChangedRegion();
  EXPECT_TRUE(again.contains(QPoint(203, 201)));
  w.View()->render(&screen, again.boundingRect().topLeft(), again);
  EXPECT_EQ(screen, w.ShownPicture());
}

// The parts the caller names are repainted as they are, without looking at
// the rest; a part of another image, or a Present, brings back the rest.
TEST(DesktopZoom, PartsTheCallerNamesAreWhatIsRepainted) {
  for (int zoom : {1, 2}) {
    SCOPED_TRACE(zoom);
    ZoomedWindow zoomed(zoom);
    DesktopWindow& w = *zoomed.window;
    zoomed.Drain();
    Image image = TestPicture();
    w.Present(image);
    QImage screen(w.View()->size(), QImage::Format_RGB32);
    screen.fill(Qt::gray);
    w.View()->render(&screen, QPoint(), w.ChangedRegion());
    ASSERT_EQ(screen, w.ShownPicture());

    const struct {
      ImagePart part;
      QRect within;  // in image pixels: what the repaint may cover at most
    } cases[] = {
        {{10, 20, 30, 5}, {0, 16, 640, 16}},     // one band of rows, or two
        {{600, 400, 100, 100}, {0, 400, 640, 32}},  // clipped to the image
        {{-5, -5, 8, 8}, {0, 0, 640, 8}},
    };
    for (const auto& c : cases) {
      for (int y = std::max(c.part.y, 0); y < std::min(c.part.y + c.part.height, 432); ++y) {
        for (int x = std::max(c.part.x, 0); x < std::min(c.part.x + c.part.width, 640); ++x) {
          image.at(x, y) = MakePixel(x & 255, y & 255, 99);
        }
      }
      w.PresentPart(image, c.part);
      QRegion changed = w.ChangedRegion();
      const QRect scaledWithin(c.within.topLeft() * zoom, c.within.size() * zoom);
      EXPECT_FALSE(changed.isEmpty());
      EXPECT_EQ(changed - QRegion(scaledWithin), QRegion()) << c.part.x;
      w.View()->render(&screen, changed.boundingRect().topLeft(), changed);
      EXPECT_EQ(screen, w.ShownPicture()) << c.part.x;
    }
    EXPECT_TRUE(w.ChangedRegion().isEmpty());

    // A change outside the part named is the caller's word against the
    // image: the window does not look for it.
    image.at(300, 300) = MakePixel(1, 2, 3);
    w.PresentPart(image, {0, 0, 4, 4});
    QRegion named = w.ChangedRegion();
    EXPECT_FALSE(named.contains(QPoint(300, 300) * zoom));
    w.View()->render(&screen, named.boundingRect().topLeft(), named);
    // An empty part changes nothing; Present finds the change.
    w.PresentPart(image, {5, 5, 0, 3});
    EXPECT_TRUE(w.ChangedRegion().isEmpty());
    w.Present(image);
    QRegion found = w.ChangedRegion();
    EXPECT_TRUE(found.contains(QPoint(300, 300) * zoom));
    w.View()->render(&screen, found.boundingRect().topLeft(), found);
    EXPECT_EQ(screen, w.ShownPicture());

    // Another image is repainted whole, whatever the part.
    Image other(640, 432, MakePixel(9, 9, 9));
    w.PresentPart(other, {0, 0, 1, 1});
    EXPECT_EQ(w.ChangedRegion(), QRegion(w.View()->rect()));
  }
}

TEST(DesktopZoom, AltEnterTogglesFullScreenCentredOnBlack) {
  ZoomedWindow zoomed(1);
  DesktopWindow& w = *zoomed.window;
  zoomed.Drain();
  Image image = TestPicture();
  w.Present(image);
  zoomed.Press(Qt::Key_Return, Qt::AltModifier, QStringLiteral("\r"));
  ASSERT_TRUE(w.IsFullScreen());
  QApplication::processEvents();
  // The whole image is shown: the client area counts as the image's size.
  std::string events = zoomed.Drain();
  EXPECT_NE(events.find("Resize(2,640,432,640,432)"), std::string::npos) << events;
  EXPECT_EQ(events.find("Key"), std::string::npos) << events;
  EXPECT_EQ(events.find("Char"), std::string::npos) << events;

  const QSize screen = w.View()->size();
  const int scale = std::max(1, std::min(screen.width() / 640, screen.height() / 432));
  EXPECT_EQ(w.Scale(), scale);
  const QPoint origin((screen.width() - 640 * scale) / 2, (screen.height() - 432 * scale) / 2);
  EXPECT_EQ(w.Origin(), origin);
  QImage shown = w.ShownPicture();
  EXPECT_EQ(shown.pixel(origin), 0xFFFF0000u);
  EXPECT_EQ(shown.pixel(origin + QPoint(scale, scale)), 0xFF00FF00u);
  EXPECT_EQ(shown.pixel(origin + QPoint(640 * scale - 1, 432 * scale - 1)), 0xFF0000FFu);
  if (origin.x() > 0) {
    EXPECT_EQ(shown.pixel(origin.x() - 1, origin.y()), 0xFF000000u);
  }

  QPointF at(origin + QPoint(5 * scale, 7 * scale));
  QMouseEvent press(QEvent::MouseButtonPress, at, w.View()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.View(), &press);
  EXPECT_EQ(zoomed.Drain(), "ButtonPress(1,5,7)");

  zoomed.Press(Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, QStringLiteral("\r"));
  EXPECT_FALSE(w.IsFullScreen());
  QApplication::processEvents();
  events = zoomed.Drain();
  EXPECT_NE(events.find("Resize(0,640,432,640,432)"), std::string::npos) << events;
  EXPECT_EQ(w.Widget()->maximumSize(), QSize(640, 432));
}

TEST(DesktopZoom, F12SavesTheNextFreeNumberedShot) {
  const std::string dir = test::MakeTempDir();
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::vector<std::string> told;
  {
    ZoomedWindow zoomed(2, [&](const std::string& name) { told.push_back(name); });
    zoomed.Drain();
    Image image = TestPicture();
    zoomed.window->Present(image);
    zoomed.Press(Qt::Key_F12, Qt::NoModifier);
    std::FILE* taken = std::fopen("bomp-0002.png", "wb");  // a name already taken is passed over
    ASSERT_TRUE(taken);
    std::fclose(taken);
    zoomed.Press(Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(zoomed.Drain(), "");  // the shot key is not delivered
  }
  std::filesystem::current_path(before);
  EXPECT_EQ(told, (std::vector<std::string>{"bomp-0001.png", "bomp-0003.png"}));
  QImage shot(QString::fromStdString(dir + "/bomp-0001.png"));
  ASSERT_EQ(shot.size(), QSize(1280, 864));  // what the window shows, zoomed
  EXPECT_EQ(shot.pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(shot.pixel(2, 2), 0xFF00FF00u);
  EXPECT_TRUE(std::filesystem::exists(dir + "/bomp-0003.png"));
  std::filesystem::remove_all(dir);
}

TEST(DesktopPlatform, ClipboardKeepsTextAndImage) {
  ASSERT_TRUE(Desktop().SetClipboardText("動く向き\r\n"));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "動く向き\r\n");
  Image image(3, 2, MakePixel(10, 20, 30));
  image.at(2, 1) = MakePixel(255, 255, 255);
  ASSERT_TRUE(Desktop().SetClipboardImage(image));
  QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(copied.size(), QSize(3, 2));
  EXPECT_EQ(copied.pixel(0, 0), 0xFF0A141Eu);
  EXPECT_EQ(copied.pixel(2, 1), 0xFFFFFFFFu);
}

TEST(DesktopPlatform, SleepKeepsToItsTime) {
  std::int64_t start = Desktop().MonotonicMs();
  Desktop().Sleep(20);
  std::int64_t slept = Desktop().MonotonicMs() - start;
  EXPECT_GE(slept, 20);
  EXPECT_LT(slept, 200);
}

TEST(DesktopPauses, DeadlinesKeepThePaceOfARun) {
  constexpr std::int64_t ms = 1000000;
  struct Case {
    std::int64_t now, lastDeadline, want;
  };
  for (const Case& c : std::vector<Case>{
           {100 * ms, 0, 110 * ms},              // the first pause: from now
           {103 * ms, 100 * ms, 110 * ms},       // back within a pause: keeps the pace
           {110 * ms, 100 * ms, 110 * ms},       // back exactly one pause later: no sleep
           {111 * ms, 100 * ms, 121 * ms},       // a tick that overran starts anew
           {5000 * ms, 100 * ms, 5010 * ms},     // after a wait for a key
           {99 * ms, 100 * ms, 109 * ms},        // a clock before the deadline: from now
       }) {
    EXPECT_EQ(PacedSleep::Deadline(c.now, c.lastDeadline, 10), c.want) << c.now / ms;
  }
  // Where sleeps wake late now and then, a run may be caught up.
  const std::int64_t catchUp = 250 * ms;
  EXPECT_EQ(PacedSleep::Deadline(300 * ms, 100 * ms, 10, catchUp), 110 * ms);
  EXPECT_EQ(PacedSleep::Deadline(351 * ms, 100 * ms, 10, catchUp), 361 * ms);
}

TEST(DesktopPauses, ABackendsOwnSleepIsJoinedAndEndsItsRunAtAWait) {
  // The page's sleep, as the web backend's: what the pauses ask of it.
  std::vector<std::int64_t> asked;
  PacedSleep pauses(kWebPauses, {MonotonicNowNs, [&](std::int64_t deadline) {
                                   asked.push_back(deadline);
                                   SleepUntilNs(deadline);
                                 }});
  pauses.Sleep(10);
  pauses.Sleep(10);  // joined: owed, nothing asked
  ASSERT_EQ(asked.size(), 1u);
  pauses.Sleep(10);  // both, one pause after the owed deadline
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1] - asked[0], 20 * 1000000);
  pauses.Sleep(10);  // owed again, and paid at a wait for the player
  pauses.EndRun();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2] - asked[1], 10 * 1000000);
  pauses.EndRun();  // nothing owed
  // 5 ms later, a new run: from now, where the old run would have kept its pace.
  SleepUntilNs(MonotonicNowNs() + 5 * 1000000);
  pauses.Sleep(10);
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_GE(asked[3] - asked[2], 15 * 1000000);
}

TEST(DesktopPauses, ARunOfPausesTakesNoLongerThanItsPauses) {
  // A tick's 3 ms of work fall inside its 10 ms pause, so 40 ticks take
  // about 400 ms, not 40 x 13 ms. A loaded machine can stretch any one run,
  // so the best of a few runs is what the pacing is judged by.
  std::int64_t best = 0;
  for (int run = 0; run < 5; ++run) {
    PacedSleep pauses;
    std::int64_t start = Desktop().MonotonicMs();
    for (int i = 0; i < 40; ++i) {
      pauses.Sleep(10);
      std::int64_t busy = Desktop().MonotonicMs();
      while (Desktop().MonotonicMs() - busy < 3) {
      }
    }
    pauses.PayOwed();  // the last pause may have been joined to one that never came
    std::int64_t took = Desktop().MonotonicMs() - start;
    EXPECT_GE(took, 400);
    if (run == 0 || took < best) best = took;
    if (best < 440) break;
  }
  EXPECT_LT(best, 440);
}

TEST(DesktopPauses, AShortPauseInARunIsJoinedToTheNext) {
  // The second pause of a run returns at once, owed; the third sleeps for
  // both; an owed pause is slept when somebody may tell the time. A loaded
  // machine can delay any return, so the best of a few runs is judged.
  auto now = [] { return Desktop().MonotonicMs(); };
  std::int64_t bestJoined = 1 << 30;
  for (int run = 0; run < 5 && bestJoined > 2; ++run) {
    PacedSleep pauses;
    const std::int64_t started = now();  // the deadlines count from here
    pauses.Sleep(10);                    // the run starts
    const std::int64_t first = now();
    pauses.Sleep(10);
    const std::int64_t joined = now() - first;
    pauses.Sleep(10);
    EXPECT_GE(now() - started, 30) << "the third pause sleeps for the second too";
    pauses.Sleep(10);  // owed again ...
    pauses.PayOwed();  // ... and slept
    EXPECT_GE(now() - started, 40);
    pauses.PayOwed();  // nothing owed: at once
    bestJoined = std::min(bestJoined, joined);
  }
  EXPECT_LE(bestJoined, 2);
  // A pause of a frame or longer is never joined.
  PacedSleep pauses;
  const std::int64_t started = now();  // the deadlines count from here
  pauses.Sleep(16);
  pauses.Sleep(16);
  EXPECT_GE(now() - started, 32);
}

TEST(DesktopKeys, VirtualKeysOfQtKeys) {
  EXPECT_EQ(VirtualKeyForQtKey(Qt::Key_Comma, Qt::NoModifier), vk::OemComma);
  EXPECT_EQ(VirtualKeyForQtKey(Qt::Key_Question, Qt::ShiftModifier), vk::OemSlash);
  EXPECT_EQ(VirtualKeyForQtKey(Qt::Key_7, Qt::NoModifier), '7');
  EXPECT_EQ(VirtualKeyForQtKey(Qt::Key_Z, Qt::NoModifier), 'Z');
  EXPECT_EQ(VirtualKeyForQtKey(Qt::Key_Meta, Qt::NoModifier), 0);
}

}  // namespace
}  // namespace bomp::platform
