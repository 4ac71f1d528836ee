#pragma once

namespace vx {

// Whether windows can be shown: on Linux an X11 or Wayland display is named in
// the environment; on Windows a desktop is always there.
bool hasDisplay();

}  // namespace vx
