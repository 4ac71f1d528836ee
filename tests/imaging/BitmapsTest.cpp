/*
 * Checks the bitmap turning and mirroring functions on small images built in memory. Quarter turns
 * and mirrored copies are compared by pixel position, using pictures whose colours encode their
 * coordinates. Turns by any angle are checked at chosen points only: the corners, the centre and
 * one coloured marker. Null images and angle zero must come back unchanged.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "imaging/Bitmaps.h"

namespace {

// A W x H picture whose every pixel has a distinct colour.
QImage numbered(int w, int h) {
  // Colours stay distinct as long as both sides are at most 26, since 10 * 25 = 250 still fits a
  // channel.
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(10 * x, 10 * y, 100));
  return image;
}

// One row of the parameter table: the function under test and a formula, independent of it, for
// where each pixel should go.
struct TurnCase {
  const char* name;
  void (*turn)(QImage&);
  bool swapsSides;
  // Where source (x, y) of a W x H picture lands.
  QPoint (*destination)(int x, int y, int w, int h);
};

class QuarterTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(QuarterTurns, EveryPixelLandsWhereTheTableSays) {
  const TurnCase& turn = GetParam();
  // The sides differ so that a turn that fails to swap width and height is caught by the size
  // check.
  const QImage source = numbered(3, 2);
  QImage turned = source;
  turn.turn(turned);
  ASSERT_EQ(turned.format(), QImage::Format_RGB888);
  EXPECT_EQ(turned.size(), turn.swapsSides ? QSize(2, 3) : QSize(3, 2));
  // For Turn90 on the 3 x 2 picture, source (0, 0) lands at (1, 0) and source (2, 1) at (0, 2).
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(turned.pixel(turn.destination(x, y, 3, 2)), source.pixel(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    ImagingBitmaps, QuarterTurns,
    ::testing::Values(TurnCase{"Turn90", vx::TurnBitmap90, true,
                               [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); }},
                      TurnCase{
                          "Turn180", vx::TurnBitmap180, false,
                          [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); }},
                      TurnCase{"Turn270", vx::TurnBitmap270, true,
                               [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImagingBitmaps, Turn90PutsTopLeftAtTopRight) {
  QImage image = numbered(3, 2);
  const QRgb topLeft = image.pixel(0, 0);
  vx::TurnBitmap90(image);
  EXPECT_EQ(image.size(), QSize(2, 3));
  EXPECT_EQ(image.pixel(1, 0), topLeft);
}

TEST(ImagingBitmaps, AnyAngleGivesSquareWithWhiteCorners) {
  QImage image(200, 100, QImage::Format_RGB888);
  image.fill(Qt::black);
  vx::RotateBitmap(45, image);
  // The square takes the longer side, 200. At 45 degrees the bar reaches 100 pixels from the
  // centre along one diagonal, while the corners lie about 141 away, so they show background.
  ASSERT_EQ(image.size(), QSize(200, 200));
  for (QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 199), QPoint(199, 199)})
    EXPECT_EQ(image.pixel(corner), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(100, 100), qRgb(0, 0, 0));
}

TEST(ImagingBitmaps, AnyAngleTurnsClockwiseAndUsesBackground) {
  // A marker right of the centre moves below it after 90 degrees clockwise
  // (the turn is about the corner between pixels 9 and 10).
  QImage image(21, 21, QImage::Format_RGB888);
  image.fill(Qt::white);
  image.setPixel(18, 10, qRgb(255, 0, 0));
  QImage turned = image;
  vx::RotateBitmapAnyAngle(90, turned, -1, Qt::white, -1);
  // The marker's centre is (8.5, 0.5) from the turning point (10, 10). Clockwise with y pointing
  // down, that becomes (-0.5, 8.5), which is the centre of pixel (9, 18).
  EXPECT_EQ(turned.pixel(9, 18), qRgb(255, 0, 0));
  // The marker's old place must be white again, so the picture was moved and not drawn over
  // itself.
  EXPECT_EQ(turned.pixel(18, 10), qRgb(255, 255, 255));

  QImage wide(40, 10, QImage::Format_RGB888);
  wide.fill(Qt::black);
  vx::RotateBitmapAnyAngle(30, wide, -1, QColor(0, 0, 255), -1);
  EXPECT_EQ(wide.size(), QSize(40, 40));
  // The 40 x 10 bar cannot reach the corner of the 40 x 40 result, so the given blue shows there
  // instead of white.
  EXPECT_EQ(wide.pixel(0, 0), qRgb(0, 0, 255));
}

TEST(ImagingBitmaps, AngleZeroAndNullImagesAreLeftAlone) {
  QImage image = numbered(4, 3);
  const QImage before = image;
  vx::RotateBitmapAnyAngle(0, image);
  EXPECT_EQ(image, before);
  QImage empty;
  // Both kinds of turn must accept a null image and leave it null.
  vx::RotateBitmap(33, empty);
  vx::TurnBitmap90(empty);
  EXPECT_TRUE(empty.isNull());
}

TEST(ImagingBitmaps, MirroredCopiesAndDrawing) {
  const QImage source = numbered(3, 2);
  const QImage leftRight = vx::MirroredBitmap(source, false);
  const QImage topBottom = vx::MirroredBitmap(source, true);
  EXPECT_EQ(leftRight.format(), QImage::Format_RGB888);
  // In a width of 3, column 0 moves to column 2; in a height of 2, row 0 moves to row 1.
  EXPECT_EQ(leftRight.pixel(2, 0), source.pixel(0, 0));
  EXPECT_EQ(topBottom.pixel(0, 1), source.pixel(0, 0));

  for (bool vertical : {false, true}) {
    QImage canvasImage(3, 2, QImage::Format_RGB888);
    canvasImage.fill(Qt::white);
    QPainter painter(&canvasImage);
    EXPECT_TRUE(vx::DrawMirrored(source, painter, vertical));
    // Painting has to be finished before the canvas is compared.
    painter.end();
    EXPECT_EQ(canvasImage, vertical ? topBottom : leftRight);
  }
  // A painter that was never begun has no device to draw on, and this must be reported as false.
  QPainter inactive;
  EXPECT_FALSE(vx::DrawMirrored(source, inactive, false));
}

}  // namespace
