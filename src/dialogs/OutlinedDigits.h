#pragma once

#include <QColor>
#include <QLabel>

namespace vx {

// The countdown's digits over the live view: the text in the label's colour
// with an outline in another, so that it stays readable over any picture,
// also one in the digits' own colour.
class OutlinedDigits : public QLabel {
 public:
  OutlinedDigits(const QString& text, QColor outline, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor outline_;
};

}  // namespace vx
