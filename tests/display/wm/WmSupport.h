#pragma once

// What a person sees of a window under the window manager: its frame on the
// screen, where its title-bar buttons are, whether it has the focus, and how
// much two windows cover of each other.
#include <QWidget>
#include <cstdio>

#include "DisplayTestSupport.h"
#include "PersonInput.h"
#include "dialogs/uDStat.h"

namespace vxtest {

inline QString Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window manager's frame around the widget's window: its outer rectangle
// on the screen (empty while unmapped or not framed yet).
inline QRect FrameOnScreen(const XProbe& x, const QWidget* widget) {
  const auto id = uint32_t(widget->winId());
  const uint32_t top = x.TopLevelOf(id);
  if (!top || top == id || !x.IsViewable(top)) return {};
  return x.Geometry(top);
}

// The frame's borders: left, right, top (title bar included), bottom.
inline QList<uint32_t> FrameExtents(const XProbe& x, const QWidget* widget) {
  return x.Words(uint32_t(widget->winId()), "_NET_FRAME_EXTENTS");
}

// Waits until the window is mapped in its frame, the window manager has
// placed it and Qt knows the frame; returns the frame.
inline QRect WaitFramed(const XProbe& x, QWidget* widget, int boundMs = 10000) {
  QRect frame;
  WaitFor(
      [&] {
        frame = FrameOnScreen(x, widget);
        return widget->isVisible() && widget->windowHandle()->isExposed() && !frame.isEmpty() &&
               FrameExtents(x, widget).size() == 4 && widget->frameGeometry() == frame;
      },
      boundMs);
  // Settled: a window manager may move it once more after mapping it.
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return FrameOnScreen(x, widget);
}

// The close button at the right end of the title bar (openbox's "C").
inline QPoint CloseButton(const XProbe& x, const QWidget* widget) {
  const QRect frame = FrameOnScreen(x, widget);
  const QList<uint32_t> e = FrameExtents(x, widget);
  if (frame.isEmpty() || e.size() != 4) return {};
  const int title = int(e[2]);
  return {frame.right() - int(e[1]) - title / 2, frame.top() + title / 2};
}

// Whether the window that has the keyboard focus belongs to the widget's frame.
inline bool HasFocus(const XProbe& x, const QWidget* widget) {
  const uint32_t focus = x.InputFocus();
  return focus && x.TopLevelOf(focus) == x.TopLevelOf(uint32_t(widget->winId()));
}

// The area, in pixels, that two rectangles share.
inline int OverlapPixels(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : both.width() * both.height();
}

// The centre of a widget on the screen.
inline QPoint CentreOf(const QWidget* widget) {
  return widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
}

// The status window as the capture command leaves it while it opens remote mode.
inline vx::TdlgDispStatus* ShowConnectingStatus() {
  vx::ShowStatus(QStringLiteral("Ansluter till Canon EOS SDK..."), false);
  vx::SetStatusFormat(QStringLiteral("Startar fjärrstyrning av %s..."),
                      {QStringLiteral("Canon EOS 5D Mark III")}, true);
  return vx::dlgDispStatus();
}

// A measurement in the test's output, for the record.
inline void Measured(const QString& what) {
  std::printf("measured: %s\n", qPrintable(what));
  std::fflush(stdout);
}

}  // namespace vxtest
