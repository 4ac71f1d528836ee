#pragma once

#include <QIcon>

namespace vx {

// The tool buttons' images, drawn in code.
enum class ToolIconKind { FocusFar, FocusNear, AutoFocus, Settings, RotateLeft, RotateRight };

QIcon ToolIcon(ToolIconKind kind);

}  // namespace vx
