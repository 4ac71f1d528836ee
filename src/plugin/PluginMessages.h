#pragma once

#include <QString>

namespace vx {

// Shows a message box through the message-box service. An empty caption
// becomes the application title. With a plug-in window active, pending events
// run first (other handlers may run inside this call) and the box is owned by
// that window; otherwise the box is system-modal. Returns the button pressed.
int ShowMessageBox(const QString& text, const QString& caption, unsigned icon, unsigned flags);

// An information box captioned with the application title.
int ShowInfoMessage(const QString& text);

}  // namespace vx
