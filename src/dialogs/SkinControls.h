#pragma once

// Controls of the skinned capture dialog: the transparent click labels that
// lie over the skin's button pictures, and the mouse filter that lets the
// form and the skin's decorations drag the borderless window.

#include <QLabel>
#include <QObject>
#include <functional>

namespace vx {

// A transparent label that reports a click (left button pressed and released
// over it). It draws nothing.
class SkinClickLabel : public QLabel {
  Q_OBJECT
 public:
  explicit SkinClickLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

// Hands the mouse-down, mouse-move and mouse-up events of the widgets it
// watches to the form's drag handlers, with the position in the coordinates
// of the widget that was pressed, whatever the button. The events are
// consumed.
class SkinDragFilter : public QObject {
  Q_OBJECT
 public:
  struct Handlers {
    std::function<void(int x, int y)> down;
    std::function<void(int x, int y)> move;
    std::function<void()> up;
  };
  SkinDragFilter(Handlers handlers, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Handlers handlers_;
};

}  // namespace vx
