#pragma once

#include <optional>

#include "platform/MessageBoxService.h"

class QWidget;

namespace vx {

// A modal box of the system's own, owned by owner (none: the plug-in
// application's window), with the request's style flags passed through. The
// button pressed; nullopt where the system has no such box (Linux: the caller
// shows a Qt box).
std::optional<int> showSystemMessageBox(const MessageBoxRequest& request, const QString& caption,
                                        QWidget* owner);

}  // namespace vx
