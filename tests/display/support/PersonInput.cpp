#include "PersonInput.h"

#include <QProcess>
#include <QStringList>

#include "XProbe.h"

namespace vxtest {
namespace {

bool Xdotool(const QStringList& args) {
  return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

QString N(int value) { return QString::number(value); }

// Moves the pointer and waits until it is there; xdotool's own wait ("--sync")
// would wait in vain for a move to where the pointer already is.
bool MoveTo(QPoint screen) {
  if (XProbe().Pointer() == screen) return true;
  return Xdotool({"mousemove", "--sync", N(screen.x()), N(screen.y())});
}

}  // namespace

bool ClickAt(QPoint screen) { return MoveTo(screen) && Xdotool({"click", "1"}); }

bool PressKey(const QString& key) { return Xdotool({"key", key}); }

bool DragWithLeftButton(QPoint from, QPoint to) {
  // In steps, as a hand moves: the window manager follows motion events.
  if (!MoveTo(from) || !Xdotool({"mousedown", "1"})) return false;
  for (int i = 1; i <= 8; ++i)
    if (!MoveTo(from + (to - from) * i / 8)) return false;
  return Xdotool({"mouseup", "1"});
}

}  // namespace vxtest
