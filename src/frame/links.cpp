#include "frame/links.h"

namespace bomp::frame {
namespace {
Links g_links;
}

Links& LinkTable() { return g_links; }

screen::WindowData* MainWindow() { return g_links.mainWindow ? g_links.mainWindow() : nullptr; }

void DispatchEvent(screen::WindowData& window, const platform::Event& event) {
  if (g_links.handleEvent) g_links.handleEvent(window, event);
}

void DestroyMainWindow() {
  if (g_links.destroyMainWindow) g_links.destroyMainWindow();
}

void WriteText(screen::WindowData& window, const std::string& bytes) {
  if (g_links.writeCellText) g_links.writeCellText(window, bytes.data(), bytes.size());
}

}  // namespace bomp::frame
