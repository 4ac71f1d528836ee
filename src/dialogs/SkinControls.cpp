/*
 * Turns raw mouse events into a click signal for labels and into drag callbacks for watched
 * widgets.
 */
#include "dialogs/SkinControls.h"

#include <QMouseEvent>

namespace vx {

SkinClickLabel::SkinClickLabel(QWidget* parent) : QLabel(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

void SkinClickLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void SkinClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the pressed label even when the pointer has left it, so the position
  // decides whether it was a click.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  // Emitted last, with pressed_ already cleared, since a slot may open a modal dialog.
  if (click) emit clicked();
}

SkinDragFilter::SkinDragFilter(Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {}

bool SkinDragFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a double click arrives as this type and must start a drag too.
    case QEvent::MouseButtonDblClick: {
      const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (handlers_.down) handlers_.down(p.x(), p.y());
      return true;
    }
    case QEvent::MouseMove: {
      const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (handlers_.move) handlers_.move(p.x(), p.y());
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (handlers_.up) handlers_.up();
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace vx
