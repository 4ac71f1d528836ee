#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>

namespace vxtest {

// A 40 x 20 frame of 4 x 2 blocks of 10 pixels, each block its own colour.
inline QRgb BlockColour(int bx, int by) {
  return qRgb(40 + bx * 60, 200 - by * 150, (bx * 37 + by * 90) % 256);
}

inline QImage BlockFrame() {
  QImage frame(40, 20, QImage::Format_RGB888);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) frame.setPixel(x, y, BlockColour(x / 10, y / 10));
  return frame;
}

// Where a point of the frame (normalised 0..1) lands on screen after an
// optional mirror (left-right, or top-bottom) and a clockwise turn.
inline QPointF Displayed(QPointF p, int clockwise, bool mirrorLR, bool mirrorTB) {
  if (mirrorLR) p.setX(1 - p.x());
  if (mirrorTB) p.setY(1 - p.y());
  switch (clockwise) {
    case 90:
      return {1 - p.y(), p.x()};
    case 180:
      return {1 - p.x(), 1 - p.y()};
    case 270:
      return {p.y(), 1 - p.x()};
    default:
      return p;
  }
}

inline bool Near(QRgb a, QRgb b) {
  return qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8 &&
         qAbs(qBlue(a) - qBlue(b)) <= 8;
}

// Checks the centre of every block of BlockFrame in a shown picture.
inline void ExpectBlocks(const QImage& shown, int clockwise, bool mirrorLR, bool mirrorTB) {
  ASSERT_FALSE(shown.isNull());
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 4; ++bx) {
      const QPointF centre((bx * 10 + 5) / 40.0, (by * 10 + 5) / 20.0);
      const QPointF at = Displayed(centre, clockwise, mirrorLR, mirrorTB);
      const QPoint px(int(at.x() * shown.width()), int(at.y() * shown.height()));
      const QRgb got = shown.pixel(px);
      EXPECT_TRUE(Near(got, BlockColour(bx, by)))
          << "block " << bx << "," << by << " at " << px.x() << "," << px.y() << " got " << std::hex
          << got << " want " << BlockColour(bx, by);
    }
}

}  // namespace vxtest
