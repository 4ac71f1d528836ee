#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>

struct xcb_connection_t;

namespace vxtest {

// Looks at the X server through a connection of its own, as another client
// (or a person) would: which windows are mapped where, what the screen shows,
// what a window tells the window manager. It may be used from any one thread,
// also while the test's GUI thread is blocked.
class XProbe {
 public:
  XProbe();  // connects to $DISPLAY
  ~XProbe();
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;

  bool ok() const { return connection_ != nullptr; }
  QSize ScreenSize() const;

  struct MappedWindow {
    uint32_t id;
    QRect geometry;  // on the screen, border excluded
  };
  // The top-level windows that are mapped (viewable), bottom to top.
  QList<MappedWindow> MappedTopLevels() const;
  // Whether the window is viewable, and where it is on the screen.
  bool IsViewable(uint32_t window) const;
  QRect Geometry(uint32_t window) const;
  // What the screen shows in the area (RGB32), as a screen grab of the root window.
  QImage Grab(const QRect& area) const;
  // A property of a window as 32-bit words (empty when it has none).
  QList<uint32_t> Words(uint32_t window, const char* property) const;
  // A text property of a window (UTF-8 or Latin-1 as stored); null when absent.
  QString Text(uint32_t window, const char* property) const;

  uint32_t Root() const { return root_; }
  // The top-level window that holds the window: the window manager's frame
  // when one frames it, else the window itself (0 when it has none).
  uint32_t TopLevelOf(uint32_t window) const;
  // The window that has the keyboard focus.
  uint32_t InputFocus() const;
  // Where the pointer is on the screen.
  QPoint Pointer() const;

  // The atom of a name (0 when the server has none by that name).
  uint32_t Atom(const char* name) const;

 private:
  xcb_connection_t* connection_ = nullptr;
  uint32_t root_ = 0;
  QSize screenSize_;
};

}  // namespace vxtest
