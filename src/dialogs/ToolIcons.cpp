/*
 * Paints small tool button pictures with QPainter and wraps them in icons that put the painting
 * off until it is needed. ToolIcon creates an engine that knows only its kind; the first request
 * to paint, size or fetch the picture draws the pixmap and keeps it in the engine for later
 * requests.
 */
#include "dialogs/ToolIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <optional>

namespace vx {
namespace {

constexpr int kSize = 16;

// The point at is the top left corner of a box 8 by 6 units times scale. The caller's 1.6 at (1.5,
// 4) puts the peak at (7.9, 4) and the base at 13.6, inside the 16 pixels.
void DrawMountain(QPainter& p, qreal scale, QPointF at) {
  QPainterPath path;
  path.moveTo(at + QPointF(0, 6 * scale));
  path.lineTo(at + QPointF(4 * scale, 0));
  path.lineTo(at + QPointF(8 * scale, 6 * scale));
  path.closeSubpath();
  p.drawPath(path);
}

void DrawArrow(QPainter& p, bool clockwise) {
  QRectF arc(3, 3, 10, 10);
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so a
  // negative span runs clockwise: from 200 to -50 degrees. The other arrow is its mirror image,
  // from -20 to 230.
  p.drawArc(arc, clockwise ? 200 * 16 : -20 * 16, clockwise ? -250 * 16 : 250 * 16);
  p.setBrush(p.pen().color());
  QPolygonF head;
  if (clockwise)
    head << QPointF(10, 1) << QPointF(14, 4) << QPointF(10, 7);
  else
    head << QPointF(6, 1) << QPointF(2, 4) << QPointF(6, 7);
  p.drawPolygon(head);
}

void DrawGear(QPainter& p) {
  p.setBrush(QColor(90, 90, 90));
  for (int i = 0; i < 8; ++i) {
    // Saving and restoring around each tooth keeps the shifts and turns from adding up.
    p.save();
    p.translate(8, 8);
    p.rotate(i * 45);
    p.drawRect(QRectF(-1.5, -7.5, 3, 4));
    p.restore();
  }
  // Drawn after the teeth, the disc of radius 5 covers their inner ends, which begin 3.5 from the
  // centre.
  p.drawEllipse(QPointF(8, 8), 5, 5);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8, 8), 2, 2);
}

QPixmap DrawToolIcon(ToolIconKind kind) {
  QPixmap pixmap(kSize, kSize);
  // A new pixmap's contents are undefined, so it must be cleared before painting.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1.4));
  p.setBrush(QColor(60, 110, 170));
  switch (kind) {
    case ToolIconKind::FocusFar:
      DrawMountain(p, 1.6, QPointF(1.5, 4));
      break;
    case ToolIconKind::FocusNear:
      p.drawEllipse(QPointF(8, 5), 3, 3);
      p.drawRoundedRect(QRectF(3, 9, 10, 6), 3, 3);
      break;
    case ToolIconKind::AutoFocus:
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(2, 3, 12, 10));
      p.setFont(QFont(QStringLiteral("Arial"), 6, QFont::Bold));
      p.drawText(QRectF(2, 3, 12, 10), Qt::AlignCenter, QStringLiteral("AF"));
      break;
    case ToolIconKind::Settings:
      DrawGear(p);
      break;
    case ToolIconKind::RotateLeft:
      DrawArrow(p, false);
      break;
    case ToolIconKind::RotateRight:
      DrawArrow(p, true);
      break;
  }
  p.end();
  return pixmap;
}

// The icon drawn when it is first shown, not when its button is built: the
// "AF" text would load the font database before the dialog's first SDK call,
// and a hidden button never needs its icon. Once drawn it is the plain icon
// of that picture, so it looks and scales as one.
class ToolIconEngine : public QIconEngine {
 public:
  explicit ToolIconEngine(ToolIconKind kind) : kind_(kind) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Drawn().pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Drawn().actualSize(size, mode, state);
  }
  // Answered from the constant, so that asking for the sizes does not trigger the drawing.
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(kSize, kSize)}; }
  // The copy takes over a picture already drawn; otherwise it draws its own on first use.
  QIconEngine* clone() const override { return new ToolIconEngine(*this); }
  QString key() const override { return QStringLiteral("vxToolIcon"); }

 private:
  const QIcon& Drawn() {
    if (!drawn_) drawn_ = QIcon(DrawToolIcon(kind_));
    return *drawn_;
  }

  ToolIconKind kind_;
  std::optional<QIcon> drawn_;
};

}  // namespace

// The QIcon owns the engine and deletes it; copies of the icon share it.
QIcon ToolIcon(ToolIconKind kind) { return QIcon(new ToolIconEngine(kind)); }

}  // namespace vx
