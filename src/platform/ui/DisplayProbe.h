#pragma once

#include <QByteArray>

namespace vx {

// What stands in the way of the X display that Qt's xcb platform would open.
// Qt ends the whole process when its platform cannot start, so the plug-in
// asks before it makes its application object.
enum class DisplayFault {
  None,      // the display answers, or Qt will not use xcb
  NoServer,  // no X server answers there, or it refused the connection
  BadName,   // DISPLAY is empty or not a display name
  NoScreen,  // the server has no such screen
};

// True when Qt, started now, would take the xcb platform: no QT_QPA_PLATFORM
// (or one naming xcb) and no Wayland session.
bool qtWouldUseXcb();

// A connection to the display DISPLAY names, held open until it is
// destroyed: an X server with no other client resets when the last one
// leaves, and would refuse Qt's own connection while it does, so the probe
// is closed only once Qt is connected.
class XDisplayProbe {
 public:
  XDisplayProbe();
  ~XDisplayProbe();
  XDisplayProbe(const XDisplayProbe&) = delete;
  XDisplayProbe& operator=(const XDisplayProbe&) = delete;

  DisplayFault fault() const { return fault_; }

 private:
  void* connection_ = nullptr;
  DisplayFault fault_ = DisplayFault::None;
};

// DISPLAY as the environment gives it.
QByteArray displayName();

}  // namespace vx
