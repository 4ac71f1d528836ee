#pragma once

#include <QIcon>

namespace vx {

// The module's icon "MainIcon" (a camera, drawn as SVG in the module's
// resources), offered at the sizes window systems ask for and drawn when one
// is asked for. Empty when the resource cannot be read.
QIcon ModuleIcon();

}  // namespace vx
