/*
 * Draws a caption level or in quarter turns and blends it over the background at a chosen opacity.
 * A paint event either calls CustomPaint on the widget directly or, below full opacity, has
 * PaintWithOpacity run the same drawing on a transparent layer that DrawWithOpacity then lays over
 * the widget. CustomPaint puts font, pen and background on the painter and hands over to
 * paintLevel or paintTurned, which measure with the painter's font so that extra letter spacing
 * counts. The setters store a value and request a repaint, and SetAngle may also swap the widget's
 * sides.
 */
#include "layout/Garotate.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace vx {
namespace {

const QString kLineBreak = QStringLiteral("\r\n");
// True while a layer is being drawn; a DrawWithOpacity call entered during that time returns false
// instead of blending.
bool gBlendBusy = false;

int roundHalfEven(double value) { return int(std::nearbyint(value)); }

// Pixels between characters for a percentage of the text height. Any
// percentage a layout holds gives a spacing the font engine can take.
int letterSpacing(int textHeight, int percent) {
  constexpr double kLimit = 100000;
  // A height of 20 at 10 percent gives 2 pixels. The product is formed in double, so it cannot
  // overflow an int before the clamp.
  return roundHalfEven(std::clamp(double(textHeight) * percent / 100.0, -kLimit, kLimit));
}

int widestLine(const QStringList& lines, const QFontMetrics& metrics) {
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

int levelFlags(LabelAlignment alignment) {
  int flags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignTop;
  if (alignment == LabelAlignment::Right) return flags | Qt::AlignRight;
  if (alignment == LabelAlignment::Center) return flags | Qt::AlignHCenter;
  return flags | Qt::AlignLeft;
}

// Draws one line with its text cell's top left at the painter's origin.
void drawCell(QPainter& painter, const QString& line) {
  const QFontMetrics metrics(painter.font());
  painter.drawText(QPoint(0, metrics.ascent()), line);
}

}  // namespace

int OpacityBlendAlpha(int opacity) { return roundHalfEven((100 - opacity) * 2.55); }

bool DrawWithOpacity(int opacity, const QRect& rect, QPainter& destination, const QImage& layer) {
  if (gBlendBusy || !destination.isActive() || layer.isNull()) return false;
  gBlendBusy = true;
  destination.save();
  // At opacity 40 the alpha is 60 * 2.55 = 153, and 1 - 153 / 255 makes the painter draw at 0.4.
  destination.setOpacity(1.0 - OpacityBlendAlpha(opacity) / 255.0);
  destination.drawImage(rect, layer);
  destination.restore();
  gBlendBusy = false;
  return true;
}

bool PaintWithOpacity(int opacity, const QRect& area, QPainter& destination,
                      const std::function<void(QPainter&)>& draw) {
  if (area.isEmpty()) return false;
  QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
  if (layer.isNull()) return false;
  layer.fill(Qt::transparent);
  {
    // The inner scope ends this painter before the layer is read as an image.
    QPainter layerPainter(&layer);
    // Moves the corner of area to pixel (0, 0) of the layer, so draw can keep using control
    // coordinates.
    layerPainter.translate(-area.topLeft());
    draw(layerPainter);
  }
  return DrawWithOpacity(opacity, area, destination, layer);
}

TgaRotateLabel::TgaRotateLabel(QWidget* owner) : QWidget(owner) {}

void TgaRotateLabel::Assign(const QWidget& source) {
  setGeometry(source.geometry());
  setFont(source.font());
  if (const auto* label = qobject_cast<const QLabel*>(&source)) {
    caption_ = label->text();
    alignment_ = label->alignment() & Qt::AlignRight     ? LabelAlignment::Right
                 : label->alignment() & Qt::AlignHCenter ? LabelAlignment::Center
                                                         : LabelAlignment::Left;
  }
  if (const auto* label = qobject_cast<const TgaRotateLabel*>(&source)) {
    caption_ = label->caption_;
    fontColor_ = label->fontColor_;
    color_ = label->color_;
    alignment_ = label->alignment_;
    transparent_ = label->transparent_;
    // Written directly, because SetAngle could swap the width and height just taken over with the
    // geometry.
    FAngle = label->FAngle;
    FDegToRad = label->FDegToRad;
    FClipText = label->FClipText;
    FExtraSpace = label->FExtraSpace;
  }
  update();
}

void TgaRotateLabel::SwapExtent() { resize(height(), width()); }

// A change between level and upright swaps the sides: a 120 x 20 label at ang0 becomes 20 x 120 at
// ang90, while ang0 to ang180 keeps its size. Set the geometry after the angle when the box is
// already meant for the turned text.
void TgaRotateLabel::SetAngle(TgaAngle value) {
  if (value == FAngle) return;
  const bool wasVertical = FAngle == ang90 || FAngle == ang270;
  const bool vertical = value == ang90 || value == ang270;
  if (wasVertical != vertical) SwapExtent();
  FAngle = value;
  update();
}

void TgaRotateLabel::SetClipText(bool value) {
  FClipText = value;
  update();
}
void TgaRotateLabel::SetExtraSpace(int value) {
  FExtraSpace = value;
  update();
}
void TgaRotateLabel::SetWordWrap(bool value) {
  FWordWrap = value;
  update();
}
void TgaRotateLabel::SetOpacity(int value) {
  FOpacity = std::clamp(value, 0, 100);
  update();
}
void TgaRotateLabel::SetCaption(const QString& text) {
  caption_ = text;
  update();
}
void TgaRotateLabel::SetFontColor(const QColor& colour) {
  fontColor_ = colour;
  update();
}
void TgaRotateLabel::SetColor(const QColor& colour) {
  color_ = colour;
  update();
}
void TgaRotateLabel::SetTransparent(bool value) {
  transparent_ = value;
  update();
}
void TgaRotateLabel::SetAlignment(LabelAlignment value) {
  alignment_ = value;
  update();
}
void TgaRotateLabel::SetLayout(LabelLayout value) {
  layout_ = value;
  update();
}
void TgaRotateLabel::SetLabelFont(const QFont& font) {
  setFont(font);
  update();
}

int TgaRotateLabel::GetTxHeight() const {
  return QFontMetrics(font()).boundingRect(QStringLiteral("ABC")).height();
}

// Returns the point where the first line's cell starts, which is also the pivot for the rotation.
// The offset runs along the reading direction: up for ang90, left for ang180, down for ang270.
// With h = 100, right alignment and a text 60 wide, ang90 starts at atTop + 60 and ends at the top
// edge.
QPoint TgaRotateLabel::GetTextOrigin(int atLeft, int atTop, int w, int h,
                                     const QFontMetrics& metrics) const {
  const bool vertical = FAngle == ang90 || FAngle == ang270;
  const int span = vertical ? h : w;
  // Capped at span so that the offset never turns negative; a line that is too long starts at the
  // edge where reading begins.
  const int tw = std::min(widestLine(caption_.split(kLineBreak), metrics), span);
  int offset = 0;
  if (alignment_ == LabelAlignment::Right) offset = span - tw;
  if (alignment_ == LabelAlignment::Center) offset = (span - tw) / 2;
  switch (FAngle) {
    case ang90:
      return {atLeft, atTop + h - offset};
    case ang180:
      return {atLeft + w - offset, atTop + h};
    case ang270:
      return {atLeft + w, atTop + offset};
    default:
      return {atLeft + offset, atTop};
  }
}

void TgaRotateLabel::CustomPaint(int atLeft, int atTop, QPainter& yta, int mulX, int divX, int mulY,
                                 int divY) {
  // A divisor of 0 means unscaled. Multiplying first keeps the fraction until the final integer
  // division.
  const int w = divX ? width() * mulX / divX : width();
  const int h = divY ? height() * mulY / divY : height();
  yta.save();
  QFont drawFont = font();
  if (FExtraSpace != 0) {
    const int textHeight = QFontMetrics(font()).height();
    drawFont.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing(textHeight, FExtraSpace));
  }
  yta.setFont(drawFont);
  yta.setPen(fontColor_);
  yta.setBackgroundMode(transparent_ ? Qt::TransparentMode : Qt::OpaqueMode);
  yta.setBackground(color_);
  if (FAngle == ang0) {
    paintLevel(yta, atLeft, atTop, w, h);
  } else {
    paintTurned(yta, atLeft, atTop, w, h);
  }
  yta.restore();
}

// The block is aligned by its widest line and the lines in it share one start, since the origin
// moves only across the reading direction between them.
void TgaRotateLabel::paintTurned(QPainter& yta, int atLeft, int atTop, int w, int h) {
  const QFontMetrics metrics(yta.font());
  QPoint origin = GetTextOrigin(atLeft, atTop, w, h, metrics);
  const QStringList lines = caption_.split(kLineBreak);
  const int step = metrics.height();
  // A clipped single line stays inside the label's box. The rectangle that
  // level text is clipped to, reaching right and down from the origin, would
  // lie beside a turned line and hide it.
  if (FClipText && lines.size() == 1)
    yta.setClipRect(QRect(atLeft, atTop, w, h), Qt::IntersectClip);
  for (const QString& line : lines) {
    yta.save();
    yta.translate(origin);
    yta.rotate(-90.0 * int(FAngle));
    drawCell(yta, line);
    yta.restore();
    // The next line lies to the right for ang90, to the left for ang270 and higher up for ang180,
    // which is "down" as seen by the turned text.
    if (FAngle == ang90) origin.rx() += step;
    if (FAngle == ang270) origin.rx() -= step;
    if (FAngle == ang180) origin.ry() -= step;
  }
}

void TgaRotateLabel::paintLevel(QPainter& yta, int atLeft, int atTop, int w, int h) {
  const QFontMetrics metrics(yta.font());
  const QStringList lines = caption_.split(kLineBreak);
  const int flags = levelFlags(alignment_);
  if (lines.size() > 1) {
    const int step = metrics.boundingRect(QStringLiteral("123")).height();
    // Three lines of 15 in a height of 60 leave 15, so Bottom starts 15 lower and Center 7. With
    // too many lines this is negative and the block moves up past the top.
    const int free = h - int(lines.size()) * step;
    int y = atTop;
    if (layout_ == LabelLayout::Bottom) y += free;
    if (layout_ == LabelLayout::Center) y += free / 2;
    for (const QString& line : lines) {
      yta.drawText(QRect(atLeft, y, w, atTop + h - y), flags, line);
      y += step;
    }
    return;
  }
  // A clipped, centred or right-aligned single line is drawn unwrapped at the top of the box;
  // layout_ has no effect here.
  if (FClipText || alignment_ != LabelAlignment::Left) {
    const QPoint origin = GetTextOrigin(atLeft, atTop, w, h, metrics);
    yta.save();
    if (FClipText) yta.setClipRect(QRect(origin, QSize(w, h)), Qt::IntersectClip);
    yta.translate(origin);
    drawCell(yta, caption_);
    yta.restore();
    return;
  }
  QRect box(atLeft, atTop, w, h);
  if (layout_ != LabelLayout::Top) {
    // Measured with the same flags as the drawing, so wrapped lines count towards the height that
    // is centred or moved to the bottom.
    const int needed = yta.boundingRect(box, flags, caption_).height();
    const int free = h - needed;
    box.translate(0, layout_ == LabelLayout::Bottom ? free : free / 2);
  }
  yta.drawText(box, flags, caption_);
}

void TgaRotateLabel::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Full opacity needs no layer and paints straight onto the widget.
  if (FOpacity >= 100) {
    if (!transparent_) painter.fillRect(rect(), color_);
    CustomPaint(0, 0, painter, 1, 1, 1, 1);
    return;
  }
  // Drawn onto a clear layer and blended over what lies under the label.
  PaintWithOpacity(FOpacity, event->rect() & rect(), painter, [this](QPainter& layer) {
    if (!transparent_) layer.fillRect(rect(), color_);
    CustomPaint(0, 0, layer, 1, 1, 1, 1);
  });
}

}  // namespace vx
