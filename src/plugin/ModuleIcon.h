#pragma once

#include <QIcon>

namespace vx {

// The module's icon "MainIcon" (a camera, drawn as SVG in the module's
// resources), rendered at the sizes window systems ask for. Empty when the
// resource cannot be read.
QIcon ModuleIcon();

}  // namespace vx
