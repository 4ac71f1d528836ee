#pragma once

#include <QFrame>
#include <functional>

namespace vx {

// A panel that reports its resizes (the original's OnResize).
class ResizeFrame : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;
  std::function<void()> onResize;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QFrame::resizeEvent(event);
    if (onResize) onResize();
  }
};

}  // namespace vx
