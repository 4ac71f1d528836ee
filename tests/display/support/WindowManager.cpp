#include "WindowManager.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>

#include <xcb/xcb.h>

#include "ChildProcess.h"
#include "XProbe.h"

namespace vxtest {
namespace {

// Maps a small window of its own and waits until the window manager has put
// it in a frame: only then does it manage what the tests map. A map asked for
// while openbox is still starting can go unanswered: it is asked again.
bool ManagesAWindow(int timeoutMs) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return false;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 16, 16, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  const XProbe x;
  QElapsedTimer waited;
  waited.start();
  bool framed = false;
  for (int tries = 0; !framed && waited.elapsed() < timeoutMs; ++tries) {
    if (tries % 25 == 0) {  // every half second
      xcb_unmap_window(c, window);
      xcb_map_window(c, window);
      xcb_flush(c);
    }
    const uint32_t top = x.TopLevelOf(window);
    framed = top && top != window && x.IsViewable(window);
    if (!framed) QThread::msleep(20);
  }
  xcb_destroy_window(c, window);
  xcb_flush(c);
  xcb_disconnect(c);
  return framed;
}

}  // namespace

bool WindowManager::Start(int timeoutMs) {
  pid_ = StartTiedChild({"openbox", "--sm-disable"});
  if (pid_ < 0) {
    error_ = QStringLiteral("fork failed");
    return false;
  }
  // A running window manager names its check window on the root window.
  QElapsedTimer waited;
  waited.start();
  const XProbe x;
  while (x.Words(x.Root(), "_NET_SUPPORTING_WM_CHECK").isEmpty() && waited.elapsed() < timeoutMs)
    QThread::msleep(20);
  if (ManagesAWindow(timeoutMs - int(waited.elapsed()))) return true;
  error_ = QStringLiteral("openbox did not take the display within %1 ms (is it installed?)")
               .arg(timeoutMs);
  EndChild(pid_);
  return false;
}

WindowManager::~WindowManager() { EndChild(pid_); }

}  // namespace vxtest
