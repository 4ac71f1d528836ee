#include "dialogs/PhotoGuideOverlay.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "dialogs/PictureArea.h"
#include "dialogs/RotateImage.h"
#include "imaging/PhotoFrame.h"

namespace vx {

namespace {

const QColor kDimmed(0, 0, 0, 120);
const QColor kFrameColour(255, 255, 255);
const QColor kHeadColour(255, 214, 0);
const QColor kEyeColour(0, 200, 255);

void DrawGuideLine(QPainter& painter, const QRectF& frame, double fraction, const QColor& colour) {
  QPen pen(colour, 2, Qt::DashLine);
  painter.setPen(pen);
  const double y = frame.top() + frame.height() * fraction;
  painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
}

// The outline a head of the right size fills: from the top line to the chin
// line, about three quarters as wide as high.
void DrawHeadOutline(QPainter& painter, const QRectF& frame) {
  const double top = frame.top() + frame.height() * kPhotoGuideLines.headTop;
  const double height = frame.height() * (kPhotoGuideLines.chin - kPhotoGuideLines.headTop);
  const double width = std::min(height * 0.75, frame.width());
  painter.setPen(QPen(QColor(255, 255, 255, 150), 1.5, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRectF(frame.center().x() - width / 2, top, width, height));
}

}  // namespace

PhotoGuideOverlay::PhotoGuideOverlay(TRotateImage* image, double aspect)
    : QWidget(image), image_(image), aspect_(aspect) {
  setObjectName(QStringLiteral("PhotoGuide"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(image->rect());
  image->installEventFilter(this);
  show();
}

QRectF PhotoGuideOverlay::FrameOnScreen() const {
  const QImage& picture = image_->Picture();
  if (picture.isNull() || width() <= 0 || height() <= 0) return {};
  // Turned by other than quarters, the picture no longer fills the control
  // upright: no box would lie where the picture's box is.
  if (image_->Angle() % 90 != 0) return {};
  // The control's angle turns counter-clockwise; the frame's turns clockwise.
  const int clockwise = ImageRotateAngle(image_->Angle());
  const QSize view = TurnedSize(picture.size(), clockwise);
  const QRect frame = FrameInView(view, aspect_);
  const double sx = double(width()) / view.width();
  const double sy = double(height()) / view.height();
  return {frame.x() * sx, frame.y() * sy, frame.width() * sx, frame.height() * sy};
}

bool PhotoGuideOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image_ && event->type() == QEvent::Resize) setGeometry(image_->rect());
  return QWidget::eventFilter(watched, event);
}

void PhotoGuideOverlay::paintEvent(QPaintEvent*) {
  const QRectF frame = FrameOnScreen();
  if (frame.isEmpty()) return;
  QPainter painter(this);
  // The dimmed bands around the frame, in whole pixels: no smoothing needed.
  const QRect box = frame.toRect();
  QRegion outside(rect());
  outside -= box;
  for (const QRect& band : outside) painter.fillRect(band, kDimmed);
  painter.setPen(QPen(kFrameColour, 2));
  painter.drawRect(box.adjusted(1, 1, -1, -1));
  DrawGuideLine(painter, frame, kPhotoGuideLines.headTop, kHeadColour);
  DrawGuideLine(painter, frame, kPhotoGuideLines.chin, kHeadColour);
  DrawGuideLine(painter, frame, kPhotoGuideLines.eyes, kEyeColour);
  painter.setRenderHint(QPainter::Antialiasing);  // only the outline is curved
  DrawHeadOutline(painter, frame);
}

PhotoGuideOverlay* PhotoGuideOf(const TRotateImage* image) {
  return image ? image->findChild<PhotoGuideOverlay*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

}  // namespace vx
