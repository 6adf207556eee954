/*
 * Shows 32-bit pixels in a widget's X window over the toolkit's own xcb connection. Create accepts
 * only a window whose pixel layout needs no conversion. After that a frame goes in a fixed order:
 * Canvas hands out the pixel memory, the caller writes to it, Put sends parts of it and Flush
 * pushes the requests out. The memory is shared with the display where that works; otherwise it is
 * an ordinary buffer whose rows are copied into each request.
 */
#include "platform/backends/qt/x11_presenter.h"

#include <QGuiApplication>
#include <QWidget>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bomp::platform {
namespace {

// Owns a reply that xcb allocated with malloc; a failed request leaves it null, which tests false
// and is harmless to free.
template <typename Reply>
struct Freed {
  Reply* reply;
  ~Freed() { std::free(reply); }
  Reply* operator->() const { return reply; }
  explicit operator bool() const { return reply != nullptr; }
};

// Whether the visual takes 0x00RRGGBB.
bool RgbVisual(const xcb_setup_t* setup, xcb_visualid_t visual) {
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
    for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
         xcb_depth_next(&depth)) {
      for (auto v = xcb_depth_visuals_iterator(depth.data); v.rem; xcb_visualtype_next(&v)) {
        if (v.data->visual_id != visual) continue;
        return (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) &&
               v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
               v.data->blue_mask == 0xFF;
      }
    }
  }
  return false;
}

// Whether pixels of `depth` are 32 bits in rows without padding.
bool WholeWordPixels(const xcb_setup_t* setup, std::uint8_t depth) {
  // The canvas words are sent as they lie in memory, so the display has to read the low byte
  // first.
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    // With 32 bits per pixel and 32-bit padding, a row of w pixels takes exactly 4 * w bytes,
    // which the size sums in PutPlain rely on.
    if (f.data->depth == depth) return f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
  }
  return false;
}

}  // namespace

// The connection is borrowed from the toolkit and is not closed here; only the graphics context
// belongs to the presenter.
struct X11Presenter::Connection {
  xcb_connection_t* c = nullptr;
  xcb_window_t window = 0;
  xcb_gcontext_t gc = 0;
  std::uint8_t depth = 0;
  bool Usable() const { return xcb_connection_has_error(c) == 0; }
};

// Returns null when the application does not run on X, when the window cannot be queried, or when
// its pixels have another layout. The widget has its own native window from here on, even if null
// is returned later.
std::unique_ptr<X11Presenter> X11Presenter::Create(QWidget* widget) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return nullptr;
  auto x = std::make_unique<Connection>();
  x->c = x11->connection();
  widget->setAttribute(Qt::WA_NativeWindow);
  x->window = static_cast<xcb_window_t>(widget->winId());
  if (!x->window || !x->Usable()) return nullptr;
  // Both requests go out before either reply is awaited, so the two answers cost one round trip.
  const auto attributesAsked = xcb_get_window_attributes(x->c, x->window);
  const auto geometryAsked = xcb_get_geometry(x->c, x->window);
  Freed<xcb_get_window_attributes_reply_t> attributes{
      xcb_get_window_attributes_reply(x->c, attributesAsked, nullptr)};
  Freed<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(x->c, geometryAsked, nullptr)};
  if (!attributes || !geometry) return nullptr;
  const xcb_setup_t* setup = xcb_get_setup(x->c);
  if (!RgbVisual(setup, attributes->visual) || !WholeWordPixels(setup, geometry->depth)) {
    return nullptr;
  }
  x->depth = geometry->depth;
  // The toolkit names every window it makes; this one is no top-level, and
  // tools that look for the program's window by its name or process must
  // find the frame alone.
  for (const char* name : {"_NET_WM_NAME", "_NET_WM_PID"}) {
    // An atom the display does not know comes back as XCB_ATOM_NONE; no window can then carry that
    // property, and there is nothing to delete.
    const auto asked = xcb_intern_atom(x->c, /*only_if_exists=*/1,
                                       static_cast<std::uint16_t>(std::strlen(name)), name);
    Freed<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(x->c, asked, nullptr)};
    if (atom && atom->atom != XCB_ATOM_NONE) xcb_delete_property(x->c, x->window, atom->atom);
  }
  x->gc = xcb_generate_id(x->c);
  const std::uint32_t noExposures = 0;
  xcb_create_gc(x->c, x->gc, x->window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  return std::unique_ptr<X11Presenter>(new X11Presenter(std::move(x)));
}

X11Presenter::X11Presenter(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {
  // Tells only that the display has the extension. Whether it can reach this process's memory
  // shows at the first attach in Canvas.
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(x_->c, &xcb_shm_id);
  shareable_ = shm && shm->present;
}

X11Presenter::~X11Presenter() {
  Release();
  if (x_->Usable()) {
    xcb_free_gc(x_->c, x_->gc);
    xcb_flush(x_->c);
  }
}

// Blocks until the display has answered the request Flush sent, and so has finished reading the
// shared pixels. On a broken connection the reply is null and the wait ends.
void X11Presenter::WaitForRead() {
  if (!awaitingRead_) return;
  awaitingRead_ = false;
  xcb_get_input_focus_cookie_t cookie{readSequence_};
  std::free(xcb_get_input_focus_reply(x_->c, cookie, nullptr));
}

// The wait comes first so that memory is not let go while the display still reads it. Resetting
// the size makes the next Canvas call allocate anew.
void X11Presenter::Release() {
  WaitForRead();
  if (segment_) {
    if (x_->Usable()) xcb_shm_detach(x_->c, segment_);
    shmdt(pixels_);
    segment_ = 0;
  }
  plain_.clear();
  pixels_ = nullptr;
  size_ = QSize();
}

// Returns size.width() * size.height() pixels, row after row, or null for an empty size. The
// pointer holds until a call with another non-empty size or the presenter's end. The same size
// keeps the earlier pixels; a new size starts from zeros, so the caller has to draw all of it
// again.
std::uint32_t* X11Presenter::Canvas(QSize size) {
  if (size.isEmpty()) return nullptr;
  WaitForRead();
  if (size == size_) return pixels_;
  Release();
  const std::size_t count = static_cast<std::size_t>(size.width()) * size.height();
  if (shareable_) {
    const int id = shmget(IPC_PRIVATE, count * sizeof(std::uint32_t), IPC_CREAT | 0600);
    void* at = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (at != reinterpret_cast<void*>(-1)) {
      const xcb_shm_seg_t segment = xcb_generate_id(x_->c);
      xcb_generic_error_t* refused =
          xcb_request_check(x_->c, xcb_shm_attach_checked(x_->c, segment, id, /*read_only=*/1));
      if (refused || !x_->Usable()) {
        std::free(refused);
        shmdt(at);
        shareable_ = false;  // a display elsewhere: it never will
      } else {
        segment_ = segment;
        pixels_ = static_cast<std::uint32_t*>(at);
      }
    } else {
      shareable_ = false;
    }
    // Gone for good once both sides let go of it, however the process ends.
    if (id >= 0) shmctl(id, IPC_RMID, nullptr);
  }
  // Reached when sharing was ruled out earlier or has just failed; shareable_ then stays false and
  // later sizes come straight here.
  if (!segment_) {
    plain_.assign(count, 0);
    pixels_ = plain_.data();
  }
  size_ = size;
  return pixels_;
}

void X11Presenter::Put(const QRect& part) {
  // Clips to the canvas: in one of 100 by 50, a part at (-5, 10) sized 20 by 20 becomes (0, 10)
  // sized 15 by 20.
  const QRect r = part & QRect(QPoint(0, 0), size_);
  if (r.isEmpty() || !x_->Usable()) return;
  putSinceFlush_ = true;
  if (!segment_) {
    PutPlain(r);
    return;
  }
  // The full canvas size tells the display how far apart the rows lie; the part keeps the same
  // position in the window as in the canvas.
  xcb_shm_put_image(x_->c, x_->window, x_->gc, static_cast<std::uint16_t>(size_.width()),
                    static_cast<std::uint16_t>(size_.height()), static_cast<std::uint16_t>(r.x()),
                    static_cast<std::uint16_t>(r.y()), static_cast<std::uint16_t>(r.width()),
                    static_cast<std::uint16_t>(r.height()), static_cast<std::int16_t>(r.x()),
                    static_cast<std::int16_t>(r.y()), x_->depth, XCB_IMAGE_FORMAT_Z_PIXMAP,
                    /*send_event=*/0, segment_, 0);
}

void X11Presenter::PutPlain(const QRect& r) {
  // As many rows in each request as the display takes, less its header.
  const std::size_t rowBytes = static_cast<std::size_t>(r.width()) * sizeof(std::uint32_t);
  // xcb gives the limit in units of four bytes. At 65535 units there is room for 262140 bytes, so
  // rows of 1000 pixels, 4000 bytes each, go 65 to a request.
  const std::size_t room = static_cast<std::size_t>(xcb_get_maximum_request_length(x_->c)) * 4;
  const int rowsEach = static_cast<int>(std::max<std::size_t>(1, (room - 64) / rowBytes));
  for (int y0 = r.top(); y0 <= r.bottom(); y0 += rowsEach) {
    const int rows = std::min(rowsEach, r.bottom() + 1 - y0);
    staging_.resize(static_cast<std::size_t>(r.width()) * rows);
    for (int i = 0; i < rows; ++i) {
      // Canvas rows lie size_.width() pixels apart, while the request wants them packed at the
      // part's own width.
      std::memcpy(staging_.data() + static_cast<std::size_t>(i) * r.width(),
                  pixels_ + static_cast<std::size_t>(y0 + i) * size_.width() + r.x(), rowBytes);
    }
    // The request's bytes are written or copied before the call returns.
    xcb_put_image(x_->c, XCB_IMAGE_FORMAT_Z_PIXMAP, x_->window, x_->gc,
                  static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(rows),
                  static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(y0), 0, x_->depth,
                  static_cast<std::uint32_t>(rowBytes * rows),
                  reinterpret_cast<const std::uint8_t*>(staging_.data()));
  }
}

// Does nothing unless something was put since the last call, so no needless round trip is started.
void X11Presenter::Flush() {
  if (!putSinceFlush_ || !x_->Usable()) return;
  putSinceFlush_ = false;
  if (segment_) {
    // Answered once the display has done the puts before it.
    readSequence_ = xcb_get_input_focus(x_->c).sequence;
    awaitingRead_ = true;
  }
  xcb_flush(x_->c);
}

}  // namespace bomp::platform
