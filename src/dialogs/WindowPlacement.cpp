/*
 * Computes and applies positions for top-level windows and waits for one to appear on the display.
 * Sizes are outer sizes with the frame, and positions are kept relative to a screen's available
 * area, which need not start at (0, 0).
 */
#include "dialogs/WindowPlacement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace vx {

QRect ScreenArea(const QWidget* window) {
  const QScreen* screen = window ? window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void CentreOnScreen(QWidget* window) {
  const QRect area = ScreenArea(window);
  if (area.isEmpty()) return;
  const QSize outer = window->frameGeometry().size();
  window->move(area.x() + (area.width() - outer.width()) / 2,
               area.y() + (area.height() - outer.height()) / 2);
}

// QRect's right and bottom name the last pixel, hence the + 1. An anchor at x 100, 400 wide, gives
// 505; a 300 wide window does not fit there in an area of 0 to 699, nor on the left at -205, so it
// goes to 400.
QPoint PlaceBeside(const QRect& anchor, const QSize& size, const QRect& area) {
  int x = anchor.right() + 1 + 5;
  if (x + size.width() > area.right() + 1) {
    const int left = anchor.left() - 5 - size.width();
    x = left >= area.left() ? left : area.right() + 1 - size.width();
  }
  const int y = qMin(anchor.top() + 5, area.bottom() + 1 - size.height());
  // Applied last, so a window larger than the area keeps its top left corner visible.
  return {qMax(x, area.left()), qMax(y, area.top())};
}

void SetEmptyTitle(QWidget* window) {
  const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
  window->setWindowTitle(x11 ? QStringLiteral(" ") : QString());
}

bool WaitUntilExposed(QWidget* window, int boundMs) {
  const auto exposed = [window] {
    return window->windowHandle() && window->windowHandle()->isExposed();
  };
  QElapsedTimer waited;
  waited.start();
  // The window may be hidden by a handler run here, which ends the wait early. A bound of 0 only
  // asks for the present state.
  while (window->isVisible() && !exposed() && waited.elapsed() < boundMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  return exposed();
}

}  // namespace vx
