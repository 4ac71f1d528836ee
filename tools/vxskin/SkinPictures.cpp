/*
 * Paints window bodies, buttons and decorations into 32-bit RGB images. These carry no alpha, so
 * what is to be cut away is marked by colour: white around a body, kKeyColour around a button.
 * Each public function starts from a fully filled image and paints from back to front.
 * ButtonPicture ends by handing its painter to one of the glyph helpers, which draw with the clip
 * and smoothing already set on it.
 */
#include "SkinPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace vxskin {
namespace {

// The fill is required: a QImage built from a size alone has uninitialised pixels.
QImage blank(QSize size, QColor fill) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// Works in tenths of the box height. Cutting the lens (radius 3.1) out of the body and filling a
// smaller glass (1.9) leaves a ring where the button face shows through.
void drawCamera(QPainter& p, const QRectF& r, QColor ink) {
  const qreal u = r.height() / 10.0;
  QPainterPath body;
  body.addRoundedRect(QRectF(r.left(), r.top() + 2.2 * u, r.width(), r.height() - 2.2 * u), u, u);
  QPainterPath prism;
  prism.addRoundedRect(QRectF(r.center().x() - 2.2 * u, r.top(), 4.4 * u, 3 * u), 0.6 * u, 0.6 * u);
  QPainterPath lens;
  const QPointF c(r.center().x(), r.top() + 6.1 * u);
  lens.addEllipse(c, 3.1 * u, 3.1 * u);
  QPainterPath glass;
  glass.addEllipse(c, 1.9 * u, 1.9 * u);
  p.fillPath(body.united(prism).subtracted(lens), ink);
  p.fillPath(glass, ink);
}

void drawGear(QPainter& p, const QRectF& r, QColor ink) {
  const QPointF c = r.center();
  const qreal radius = qMin(r.width(), r.height()) / 2.0;
  QPainterPath gear;
  gear.addEllipse(c, radius * 0.72, radius * 0.72);
  for (int i = 0; i < 8; ++i) {
    QPainterPath tooth;
    // Each tooth is built around the origin, pointing up. Its inner end at half the radius lies
    // inside the 0.72 disc, so the union leaves no gap.
    tooth.addRoundedRect(QRectF(-radius * 0.16, -radius, radius * 0.32, radius * 0.5), 1.5, 1.5);
    QTransform t;
    // The call made last acts on the points first: the tooth turns about the origin, then moves to
    // the centre.
    t.translate(c.x(), c.y());
    t.rotate(i * 45.0);
    gear = gear.united(t.map(tooth));
  }
  QPainterPath hole;
  hole.addEllipse(c, radius * 0.3, radius * 0.3);
  p.fillPath(gear.subtracted(hole), ink);
}

void drawCross(QPainter& p, const QRectF& r, QColor ink) {
  const qreal s = qMin(r.width(), r.height());
  const QRectF box(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
  QPen pen(ink, s * 0.2, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  // The round caps reach 0.1 s past the line ends, so an inset of 0.18 s keeps the strokes inside
  // the box.
  const qreal in = s * 0.18;
  p.drawLine(box.topLeft() + QPointF(in, in), box.bottomRight() - QPointF(in, in));
  p.drawLine(box.topRight() + QPointF(-in, in), box.bottomLeft() + QPointF(in, -in));
  p.setPen(Qt::NoPen);
}

}  // namespace

QImage BodyPicture(QSize size, const QPainterPath& shape, QColor top, QColor bottom, QColor rim) {
  QImage image = blank(size, Qt::white);
  QPainter p(&image);
  QLinearGradient fill(0, 0, 0, size.height());
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Smoothing here would blend edge pixels with the white ground and blur the mask.
  p.fillPath(shape, fill);
  // A rim just inside the edge, smoothed only within the shape.
  p.setClipPath(shape);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The pen is centred on the outline, so the clip leaves only its inner 1.5 pixels.
  p.setPen(QPen(rim, 3));
  p.drawPath(shape);
  p.setPen(QPen(rim.darker(160), 1.5));
  QTransform inset;
  // Shrinks about the middle: at width 600, x = 0 maps to 3.6 and x = 600 to 596.4.
  inset.translate(size.width() * 0.006, size.height() * 0.006);
  inset.scale(0.988, 0.988);
  p.drawPath(inset.map(shape));
  return image;
}

QImage ButtonPicture(QSize size, Glyph glyph, QColor face, ButtonForm form) {
  QImage image = blank(size, kKeyColour);
  QPainter p(&image);
  const bool round = size.width() == size.height();
  // Ends 1.5 pixels short of the right and bottom, so the bottom row, with the bottom-left pixel,
  // keeps the key colour.
  const QRectF outer(0.5, 0.5, size.width() - 2.0, size.height() - 2.0);
  const qreal radius = round ? outer.width() / 2 : outer.height() * 0.3;
  QPainterPath pill;
  pill.addRoundedRect(outer, radius, radius);
  QColor base = face;
  if (form == ButtonForm::Down) base = face.darker(135);
  if (form == ButtonForm::Over) base = face.lighter(125);
  // A hard edge: the key colour must stay exact around the button.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillPath(pill, base.darker(170));
  QPainterPath inner;
  // Lies two pixels inside the pill, so its smoothed edge blends with the dark rim and not with
  // the key colour.
  inner.addRoundedRect(outer.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
  QLinearGradient shine(0, 0, 0, size.height());
  // Pressed buttons reverse the shading, dark above and light below, so the face looks sunken.
  shine.setColorAt(0, form == ButtonForm::Down ? base.darker(115) : base.lighter(140));
  shine.setColorAt(0.5, base);
  shine.setColorAt(1, form == ButtonForm::Down ? base.lighter(115) : base.darker(125));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setClipPath(pill);
  p.fillPath(inner, shine);
  if (form == ButtonForm::Over) {
    p.setPen(QPen(QColor(255, 236, 160), 2));
    p.drawPath(inner);
    p.setPen(Qt::NoPen);
  }
  // At height 56 the glyph is 31.36 high and starts at x = 15.68; the pressed form moves it 1.5
  // right and down.
  const qreal g = size.height() * 0.56;
  const qreal shift = form == ButtonForm::Down ? 1.5 : 0.0;
  const QRectF glyphBox =
      round ? QRectF((size.width() - g) / 2 + shift, (size.height() - g) / 2 + shift, g, g)
            : QRectF(size.height() * 0.28 + shift, (size.height() - g) / 2 + shift, g, g);
  const QColor ink(250, 250, 250);
  switch (glyph) {
    case Glyph::Camera:
      drawCamera(p, glyphBox, ink);
      break;
    case Glyph::Gear:
      drawGear(p, glyphBox, ink);
      break;
    case Glyph::Cross:
      drawCross(p, glyphBox, ink);
      break;
  }
  return image;
}

QImage StripPicture(QSize size, QColor left, QColor right) {
  QImage image = blank(size, left);
  QPainter p(&image);
  QLinearGradient across(0, 0, size.width(), 0);
  across.setColorAt(0, left);
  across.setColorAt(1, right);
  p.fillRect(image.rect(), across);
  QLinearGradient gloss(0, 0, 0, size.height());
  gloss.setColorAt(0, QColor(255, 255, 255, 46));
  // Past the last stop the gradient stays fully transparent, so the lower half keeps its colours.
  gloss.setColorAt(0.5, QColor(255, 255, 255, 0));
  p.fillRect(image.rect(), gloss);
  p.fillRect(QRect(0, size.height() - 2, size.width(), 2), right.lighter(170));
  return image;
}

QImage GripPicture(QSize size, QColor ground, QColor rib) {
  QImage image = blank(size, ground);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const int ribs = 5;
  // Real division spreads the ribs over the full width: 64 gives 12.8, not 12.
  const qreal step = size.width() / qreal(ribs);
  for (int i = 0; i < ribs; ++i) {
    QLinearGradient g(i * step, 0, (i + 1) * step, 0);
    g.setColorAt(0, rib.darker(140));
    g.setColorAt(0.5, rib);
    g.setColorAt(1, rib.darker(160));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    // With a step of 12.8 each bar is 8.8 wide with 4 pixels of ground between bars, and the
    // radius of 4.4 makes its ends half circles. The step must exceed 4 for a bar to have any
    // width.
    p.drawRoundedRect(QRectF(i * step + 2, 6, step - 4, size.height() - 12), step / 2 - 2,
                      step / 2 - 2);
  }
  return image;
}

}  // namespace vxskin
