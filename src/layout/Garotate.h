#pragma once

// TgaRotateLabel: the text control of layouts. Draws its caption turned by
// quarter turns, on several lines, with extra spacing between characters and
// at an opacity below 100 blended with what lies under it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

namespace vx {

enum TgaAngle { ang0, ang90, ang180, ang270 };

enum class LabelAlignment { Left, Right, Center };
enum class LabelLayout { Top, Center, Bottom };

// Alpha (out of 255) with which the background is laid back over a drawing
// of the given opacity: round((100 - opacity) * 2.55).
int OpacityBlendAlpha(int opacity);

// Blends `layer` (what was drawn, transparent elsewhere) over the
// destination's rect so that it shows at `opacity` percent, which is the
// result of laying the background back over the drawing with
// OpacityBlendAlpha. False while another blend runs or when nothing can be
// drawn.
bool DrawWithOpacity(int opacity, const QRect& rect, QPainter& destination, const QImage& layer);

// Paints a control at an opacity below 100: `draw` paints it (in control
// coordinates) onto a clear layer covering only `area`, the exposed part,
// which DrawWithOpacity then lays over the destination.
bool PaintWithOpacity(int opacity, const QRect& area, QPainter& destination,
                      const std::function<void(QPainter&)>& draw);

class TgaRotateLabel : public QWidget {
  Q_OBJECT
 public:
  explicit TgaRotateLabel(QWidget* owner = nullptr);

  // Copies bounds, text, colours, alignment, transparency and font; from a
  // TgaRotateLabel also angle, clipping and extra space.
  void Assign(const QWidget& source);

  TgaAngle Angle() const { return FAngle; }
  void SetAngle(TgaAngle value);
  bool ClipText() const { return FClipText; }
  void SetClipText(bool value);
  int ExtraSpace() const { return FExtraSpace; }
  void SetExtraSpace(int value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  int Opacity() const { return FOpacity; }
  void SetOpacity(int value);  // clamped to 0..100

  QString Caption() const { return caption_; }
  void SetCaption(const QString& text);
  QColor FontColor() const { return fontColor_; }
  void SetFontColor(const QColor& colour);
  QColor Color() const { return color_; }
  void SetColor(const QColor& colour);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  LabelAlignment Alignment() const { return alignment_; }
  void SetAlignment(LabelAlignment value);
  LabelLayout Layout() const { return layout_; }
  void SetLayout(LabelLayout value);
  void SetLabelFont(const QFont& font);

  // Height of "ABC" in the label's font.
  int GetTxHeight() const;

  // Draws the text with the box at (atLeft, atTop), width scaled by
  // mulX/divX and height by mulY/divY.
  void CustomPaint(int atLeft, int atTop, QPainter& yta, int mulX, int divX, int mulY, int divY);

  double DegToRad() const { return FDegToRad; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPoint GetTextOrigin(int atLeft, int atTop, int w, int h, const QFontMetrics& metrics) const;
  void paintTurned(QPainter& yta, int atLeft, int atTop, int w, int h);
  void paintLevel(QPainter& yta, int atLeft, int atTop, int w, int h);
  void SwapExtent();

  TgaAngle FAngle = ang0;
  double FDegToRad = 0.017453292519943295;
  bool FClipText = false;
  int FExtraSpace = 0;
  bool FWordWrap = false;
  int FOpacity = 100;

  QString caption_;
  QColor fontColor_ = Qt::black;
  QColor color_ = Qt::white;
  bool transparent_ = true;
  LabelAlignment alignment_ = LabelAlignment::Left;
  LabelLayout layout_ = LabelLayout::Top;
};

}  // namespace vx
