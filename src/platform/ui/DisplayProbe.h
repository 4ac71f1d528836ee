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

// Opens and closes a connection to the display DISPLAY names.
DisplayFault probeXDisplay();

// DISPLAY as the environment gives it.
QByteArray displayName();

}  // namespace vx
