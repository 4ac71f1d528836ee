/*
 * Renders the turning control and compares the colour at each block centre with the place the
 * shared frame helper computes for it, then checks the angle and panel-fitting helpers against
 * tables of worked values. The control tests set picture and angle before grabbing; the helpers
 * are called without any widget.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "DialogTestFrames.h"
#include "dialogs/PictureArea.h"
#include "dialogs/RotateImage.h"

namespace vx {
namespace {

using vxtest::BlockFrame;
using vxtest::ExpectBlocks;

TEST(RotateImageTest, QuarterTurnsStretchToClientArea) {
  const QImage frame = BlockFrame();  // 4 x 2 blocks of 10 px
  struct Case {
    int clockwise;
    QSize client;
  };
  // In the last case the turned 20 x 40 frame is stretched three times: block 0,0 has its centre
  // at (0.125, 0.25), which turns to (0.75, 0.125) and so is read at pixel 45,15.
  for (const Case c : {Case{0, {40, 20}}, Case{90, {20, 40}}, Case{180, {40, 20}},
                       Case{270, {20, 40}}, Case{90, {60, 120}}}) {
    SCOPED_TRACE(c.clockwise);
    TRotateImage image;
    image.resize(c.client);
    image.SetPicture(frame);
    image.SetAngle(ImageRotateAngle(c.clockwise));
    ExpectBlocks(image.grab().toImage(), c.clockwise, false, false);
  }
}

TEST(RotateImageTest, KeepsItsOwnCopy) {
  QImage frame = BlockFrame();
  TRotateImage image;
  image.SetPicture(frame);
  // QImage shares pixels until one side writes, so this fill must detach frame and leave the
  // control's corner at 40,200,0.
  frame.fill(Qt::black);
  EXPECT_NE(image.Picture().pixel(0, 0), frame.pixel(0, 0));
}

TEST(PictureAreaTest, AngleHelpers) {
  EXPECT_EQ(ImageRotateAngle(90), 270);
  EXPECT_EQ(ImageRotateAngle(270), 90);
  EXPECT_EQ(ImageRotateAngle(180), 180);
  EXPECT_EQ(ImageRotateAngle(359), 359);
  // At most one full turn is added or taken off, so -450 stops at -90 and 720 at 360.
  const std::pair<int, int> normalised[] = {{-90, 270}, {-450, -90}, {720, 360}, {360, 0},
                                            {-1, 359},  {270, 270},  {0, 0},     {450, 90}};
  for (auto [in, out] : normalised) EXPECT_EQ(NormaliseRotateAngle(in), out) << in;
}

TEST(PictureAreaTest, FitKeepsRatioAndCentres) {
  struct Case {
    QRect imx;
    QSize bord;
    double ratio;
    QRect expected;
  };
  const Case cases[] = {
      // Before the first frame: 2/3 in an area of that shape.
      {{0, 4, 608, 408}, {600, 400}, 2.0 / 3, {0, 0, 600, 400}},
      // A wide area: fit to height, centred horizontally.
      {{0, 0, 600, 400}, {900, 400}, 2.0 / 3, {150, 0, 600, 400}},
      // A tall area: fit to width, centred vertically.
      {{0, 0, 600, 400}, {600, 900}, 2.0 / 3, {0, 250, 600, 400}},
      // Portrait panel (after a quarter turn): width = height * r.
      {{0, 0, 400, 600}, {600, 400}, 2.0 / 3, {166, 0, 267, 400}},
      // Halves round to even: 405 / (2/3) = 607.5 -> 608, 3 / (2/3) = 4.5 -> 4;
      // the left edge (600 - 608) div 2 truncates toward zero.
      {{0, 0, 600, 405}, {600, 405}, 2.0 / 3, {-4, 0, 608, 405}},
      {{0, 0, 10, 3}, {100, 3}, 2.0 / 3, {48, 0, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.imx.width() << "x" << c.imx.height() << " in "
                                    << c.bord.width() << "x" << c.bord.height());
    EXPECT_EQ(FitPictureArea(c.imx, c.bord, c.ratio), c.expected);
  }
}

TEST(PictureAreaTest, ZeroSizesLeaveThePanelAlone) {
  // The top of 4 tells an untouched panel from a fitted one, whose top would be 0 here.
  const QRect imx(0, 4, 608, 408);
  EXPECT_EQ(FitPictureArea(imx, {0, 400}, 2.0 / 3), imx);
  EXPECT_EQ(FitPictureArea(imx, {600, 0}, 2.0 / 3), imx);
  EXPECT_EQ(FitPictureArea(QRect(0, 0, 0, 0), {600, 400}, 2.0 / 3), QRect(0, 0, 0, 0));
  EXPECT_EQ(FitPictureArea(imx, {600, 400}, 0.0), imx);
}

}  // namespace
}  // namespace vx
