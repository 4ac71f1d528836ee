#include "dialogs/OutlinedDigits.h"

#include <QPainter>
#include <QPainterPath>

namespace vx {
namespace {

// The outline's width on each side of the glyphs' edge, for the font's size.
qreal OutlineWidth(const QFont& font) { return qMax(2.0, font.pixelSize() / 20.0); }

}  // namespace

OutlinedDigits::OutlinedDigits(const QString& text, QColor outline, QWidget* parent)
    : QLabel(text, parent), outline_(outline) {}

void OutlinedDigits::paintEvent(QPaintEvent*) {
  const QString digits = text().trimmed();
  if (digits.isEmpty()) return;
  const QFontMetricsF metrics(font());
  // Placed as the label places a single line with its alignment.
  const QRectF box = metrics.boundingRect(contentsRect(), int(alignment()), digits);
  QPainterPath path;
  path.addText(box.left(), box.top() + metrics.ascent(), font(), digits);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal width = OutlineWidth(font());
  painter.strokePath(path, QPen(outline_, 2 * width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(path, palette().color(QPalette::WindowText));
}

}  // namespace vx
