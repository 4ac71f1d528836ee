// The photo box's geometry: the frame in the view and in the camera's
// picture for every quarter turn and mirror, and the mapping between the two.
#include <gtest/gtest.h>

#include "imaging/PhotoFrame.h"
#include "util/PrintQString.h"

using namespace vx;

namespace {

TEST(PhotoFrameTest, NearestQuarterTurnOfAnyAngle) {
  const std::pair<int, int> cases[] = {{0, 0},      {90, 90}, {180, 180}, {270, 270},
                                       {359, 0},    {44, 0},  {45, 90},   {-90, 270},
                                       {-450, 270}, {720, 0}, {314, 270}, {316, 0}};
  for (const auto& [angle, quarter] : cases) EXPECT_EQ(NearestQuarterTurn(angle), quarter) << angle;
}

TEST(PhotoFrameTest, FrameIsTheLargestCentredBoxOfTheShape) {
  struct Case {
    QSize view;
    double aspect;
    QRect frame;
  };
  const Case cases[] = {
      {{1920, 1280}, 35.0 / 45, {462, 0, 996, 1280}},   // portrait box in a wide view
      {{1280, 1920}, 35.0 / 45, {0, 137, 1280, 1646}},  // portrait box in a high view
      {{3000, 2000}, 2.0, {0, 250, 3000, 1500}},        // a box wider than the view
      {{600, 400}, 1.5, {0, 0, 600, 400}},              // the view's own shape
      {{1000, 10}, 0.1, {499, 0, 1, 10}},               // the narrowest shape
      {{0, 400}, 1.0, {}},
      {{600, 400}, 0.0, {}},
      {{600, 400}, -1.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view.width() << "x" << c.view.height() << " " << c.aspect);
    EXPECT_EQ(FrameInView(c.view, c.aspect), c.frame);
  }
}

// A box off the centre shows where each turn and mirror takes a view's
// rectangle in a 200 x 100 picture.
TEST(PhotoFrameTest, ViewRectangleInThePictureForEveryTurnAndMirror) {
  const QSize picture(200, 100);
  const QRect inView(10, 20, 30, 40);
  struct Case {
    int clockwise;
    bool mirror;
    QRect inPicture;
  };
  const Case cases[] = {
      {0, false, {10, 20, 30, 40}},    {0, true, {160, 20, 30, 40}},
      {90, false, {20, 60, 40, 30}},   {90, true, {20, 10, 40, 30}},
      {180, false, {160, 40, 30, 40}}, {180, true, {10, 40, 30, 40}},
      {270, false, {140, 10, 40, 30}}, {270, true, {140, 60, 40, 30}},
      {-90, false, {140, 10, 40, 30}},  // the same turn as 270
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clockwise << (c.mirror ? " mirrored" : ""));
    EXPECT_EQ(ViewToPicture(inView, picture, c.clockwise, c.mirror), c.inPicture);
    EXPECT_EQ(PictureToView(c.inPicture, picture, c.clockwise, c.mirror), inView);
  }
}

TEST(PhotoFrameTest, PhotoFrameInThePictureForEveryTurnAndMirror) {
  struct Case {
    QSize picture;
    double aspect;
    int clockwise;
    QRect frame;
  };
  const Case cases[] = {
      // The stand-in's 3:2 picture and a 35:45 card box.
      {{1920, 1280}, 35.0 / 45, 0, {462, 0, 996, 1280}},
      {{1920, 1280}, 35.0 / 45, 180, {462, 0, 996, 1280}},
      {{1920, 1280}, 35.0 / 45, 90, {137, 0, 1646, 1280}},
      {{1920, 1280}, 35.0 / 45, 270, {137, 0, 1646, 1280}},
      // A wide box: upright it spans the picture's width, turned its height.
      {{3000, 2000}, 2.0, 0, {0, 250, 3000, 1500}},
      {{3000, 2000}, 2.0, 90, {1000, 0, 1000, 2000}},
      {{3000, 2000}, 2.0, 270, {1000, 0, 1000, 2000}},
      // An odd picture: the centring rounds the same way in every turn.
      {{101, 51}, 1.0, 0, {25, 0, 51, 51}},
      {{101, 51}, 1.0, 90, {25, 0, 51, 51}},
      {{101, 51}, 1.0, 180, {25, 0, 51, 51}},
      {{101, 51}, 1.0, 270, {25, 0, 51, 51}},
  };
  for (const Case& c : cases) {
    for (const bool mirror : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.picture.width() << "x" << c.picture.height() << " " << c.aspect << " at "
                   << c.clockwise << (mirror ? " mirrored" : ""));
      const QRect frame = PhotoFrameInPicture(c.picture, c.aspect, c.clockwise, mirror);
      EXPECT_EQ(frame, c.frame);
      // Back in the view it is the box centred there, whatever the mirror.
      EXPECT_EQ(PictureToView(frame, c.picture, c.clockwise, mirror),
                FrameInView(TurnedSize(c.picture, c.clockwise), c.aspect));
    }
  }
}

}  // namespace
