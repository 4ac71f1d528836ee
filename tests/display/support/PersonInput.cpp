#include "PersonInput.h"

#include <QProcess>
#include <QStringList>

namespace vxtest {
namespace {

bool Xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

QString N(int value) { return QString::number(value); }

}  // namespace

bool ClickAt(QPoint screen) {
  return Xdotool({"mousemove", "--sync", N(screen.x()), N(screen.y()), "click", "1"});
}

bool PressKey(const QString& key) { return Xdotool({"key", key}); }

bool DragWithLeftButton(QPoint from, QPoint to) {
  // In steps, as a hand moves: the window manager follows motion events.
  if (!Xdotool({"mousemove", "--sync", N(from.x()), N(from.y()), "mousedown", "1"})) return false;
  for (int i = 1; i <= 8; ++i) {
    const QPoint p = from + (to - from) * i / 8;
    if (!Xdotool({"mousemove", "--sync", N(p.x()), N(p.y())})) return false;
  }
  return Xdotool({"mouseup", "1"});
}

}  // namespace vxtest
