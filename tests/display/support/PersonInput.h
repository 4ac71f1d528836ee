#pragma once

// What a person does with the mouse and the keyboard, sent through the X
// server's test extension by xdotool, so that the window manager and the
// widgets get it as from real devices.
#include <QPoint>
#include <QString>

namespace vxtest {

// A left click at a point of the screen.
bool ClickAt(QPoint screen);
// Presses and releases a key (an X key name: "Escape", "Return", "Tab").
bool PressKey(const QString& key);
// Holds the left button at from, moves to to, and lets go.
bool DragWithLeftButton(QPoint from, QPoint to);

}  // namespace vxtest
