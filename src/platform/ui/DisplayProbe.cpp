#include "platform/ui/DisplayProbe.h"

#include <QtGlobal>

#include <xcb/xcb.h>

namespace vx {

bool qtWouldUseXcb() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty()) return platform.startsWith("xcb");
  // Qt's own choice: a Wayland session takes its Wayland platform, except
  // under GNOME, where Qt keeps xcb.
  if (qgetenv("XDG_SESSION_TYPE") != "wayland") return true;
  const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toLower();
  return desktop.contains("gnome") || qgetenv("XDG_SESSION_DESKTOP").toLower().contains("gnome");
}

namespace {

DisplayFault faultOf(int error) {
  switch (error) {
    case 0:
      return DisplayFault::None;
    case XCB_CONN_CLOSED_PARSE_ERR:
      return DisplayFault::BadName;
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return DisplayFault::NoScreen;
    default:
      return DisplayFault::NoServer;
  }
}

}  // namespace

XDisplayProbe::XDisplayProbe() {
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen);
  connection_ = connection;
  fault_ = faultOf(xcb_connection_has_error(connection));
}

XDisplayProbe::~XDisplayProbe() { xcb_disconnect(static_cast<xcb_connection_t*>(connection_)); }

QByteArray displayName() { return qgetenv("DISPLAY"); }

}  // namespace vx
