#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace vx {

// Centres a window (its frame included, as far as the window system has told
// it) in the available area of the screen it is on.
void CentreOnScreen(QWidget* window);

// Where a window of outer size goes beside an anchor window's outer rectangle
// (5 pixels right of it, 5 down) while staying inside area: on the anchor's
// left when the right side has no room, else as far right as area allows.
QPoint PlaceBeside(const QRect& anchor, const QSize& size, const QRect& area);

// The available area of the screen a window is on (of the primary screen
// when it is on none yet); empty without any screen.
QRect ScreenArea(const QWidget* window);

// Gives the window an empty title. On X, where Qt titles a window without
// one with the application's name, the title is a single space: blank, as
// a person sees it.
void SetEmptyTitle(QWidget* window);

// Serves the window system's events, but no user input, until the display
// has exposed the shown window, at most boundMs. A window that is not exposed
// yet paints nothing. True when it is exposed.
bool WaitUntilExposed(QWidget* window, int boundMs);

}  // namespace vx
