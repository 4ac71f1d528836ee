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

bool WaitUntilExposed(QWidget* window, int boundMs) {
  const auto exposed = [window] {
    return window->windowHandle() && window->windowHandle()->isExposed();
  };
  QElapsedTimer waited;
  waited.start();
  while (window->isVisible() && !exposed() && waited.elapsed() < boundMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  return exposed();
}

}  // namespace vx
