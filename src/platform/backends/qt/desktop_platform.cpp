#include "platform/backends/qt/desktop_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kit/paced_sleep.h"
#include "platform/backends/qt/desktop_window.h"
#include "platform/backends/qt/lost_display.h"

namespace bomp::platform {
namespace {

QString BoxText(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

// While the application starts, a fatal message of Qt (no platform plugin
// could be started: DISPLAY names a display no server answers, an unknown
// QT_QPA_PLATFORM, ...) would abort the process. It ends it with a message
// and exit code 1 instead, as a missing display does.
void StartupFatalHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    return;
  }
  const QByteArray text = message.toLocal8Bit();
  std::fprintf(stderr,
               "bomp: the window system cannot be reached: %s\n"
               "for a run without one use: bomp --headless --input FILE\n",
               text.constData());
  std::_Exit(1);
}

class DesktopPlatform : public PacedPlatform {
 public:
  DesktopPlatform(int& argc, char** argv, DesktopOptions options)
      : PacedPlatform(kDesktopPauses), options_(std::move(options)) {
    if (!QApplication::instance()) {
      // Whole device pixels per image pixel on HiDPI screens.
      QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
          Qt::HighDpiScaleFactorRoundingPolicy::Round);
      QtMessageHandler previous = qInstallMessageHandler(StartupFatalHandler);
      app_ = std::make_unique<QApplication>(argc, argv);
      qInstallMessageHandler(previous);
      QApplication::setQuitOnLastWindowClosed(false);
    }
  }

  std::unique_ptr<Window> CreateWindow(const WindowSetup& setup) override {
    if (setup.client.width < 1 || setup.client.height < 1) return nullptr;
    auto window = std::make_unique<DesktopWindow>(
        setup, DesktopWindowOptions{options_.zoom, options_.onShot, [this] { BeforeWait(); }});
    window_ = window->Widget();
    GuardLostDisplay();  // the toolkit's objects for the display exist now
    return window;
  }

  bool SetClipboardText(const std::string& utf8) override {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    InToolkitEvents events;  // taking the clipboard waits for the display
    clipboard->setText(QString::fromStdString(utf8), QClipboard::Clipboard);
    return true;
  }

  bool SetClipboardImage(const Image& image) override {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || image.width < 1 || image.height < 1) return false;
    // A copy of its own: the clipboard serves it while the process lives.
    QImage copy(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
      std::memcpy(copy.scanLine(y), image.row(y), static_cast<std::size_t>(image.width) * 4);
    }
    InToolkitEvents events;
    clipboard->setImage(copy, QClipboard::Clipboard);
    return true;
  }

  void MessageBox(const std::string& title, const std::string& text, BoxIcon icon,
                  BoxButtons buttons) override {
    QMessageBox::Icon qicon = icon == BoxIcon::Error     ? QMessageBox::Critical
                              : icon == BoxIcon::Warning ? QMessageBox::Warning
                                                         : QMessageBox::Information;
    QMessageBox box(qicon, QString::fromStdString(title), BoxText(text), QMessageBox::Ok,
                    window_.data());
    QAbstractButton* help = nullptr;
    if (buttons == BoxButtons::OkHelp) help = box.addButton(QMessageBox::Help);
    // Help asks for help and leaves the box open; only OK closes it.
    BeforeWait();
    InToolkitEvents events;
    do {
      box.exec();
    } while (help && box.clickedButton() == help);
  }

  void Beep() override { QApplication::beep(); }

 private:
  DesktopOptions options_;
  std::unique_ptr<QApplication> app_;
  QPointer<QWidget> window_;  // owner of the message boxes while it exists
};

bool HaveDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

std::unique_ptr<Platform> MakeDesktopPlatform(int& argc, char** argv, DesktopOptions options) {
  if (!QApplication::instance() && !HaveDisplay()) {
    std::fputs("bomp: there is no display to open the window on (DISPLAY is not set); "
               "for a run without one use: bomp --headless --input FILE\n",
               stderr);
    return nullptr;
  }
  return std::make_unique<DesktopPlatform>(argc, argv, std::move(options));
}

int ShowFaultBox(const char* argv0, const std::string& title, const std::string& text) {
  // Only the program name reaches Qt: the title and text are no options of its.
  static char program[4096];
  std::snprintf(program, sizeof program, "%s", argv0);
  static char* argv[] = {program, nullptr};
  static int argc = 1;
  if (!HaveDisplay()) return 1;
  QApplication app(argc, argv);
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), BoxText(text), QMessageBox::Ok);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return 0;
}

}  // namespace bomp::platform
