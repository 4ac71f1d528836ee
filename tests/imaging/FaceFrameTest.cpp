// The photo box on a face: the rules that place it on a found face, and the
// face found in a drawn scene at every turn and mirror of the view.
#include <gtest/gtest.h>

#include "fixtures/FacePicture.h"
#include "imaging/FaceFinder.h"
#include "imaging/FaceFrame.h"
#include "imaging/PhotoFrame.h"
#include "util/PrintQString.h"

namespace {

constexpr double kPassport = 35.0 / 45;

void ExpectNear(const QRect& got, const QRect& want, int pixels) {
  EXPECT_NEAR(got.x(), want.x(), pixels)
      << got.x() << "," << got.y() << "," << got.width() << "," << got.height();
  EXPECT_NEAR(got.y(), want.y(), pixels);
  EXPECT_NEAR(got.width(), want.width(), pixels);
  EXPECT_NEAR(got.height(), want.height(), pixels);
}

TEST(FaceFrameInView, HeadFillsTheGuideAndEyesLieOnItsLine) {
  // A 200-pixel face box: the head 240 high fills 75 % of a 320-high box; the
  // eyes 80 below the box's top lie at 44 % of the frame.
  const QRect face(400, 150, 200, 200);
  const QRect frame = vx::FaceFrameInView({960, 640}, kPassport, face);
  EXPECT_EQ(frame.height(), 320);
  EXPECT_EQ(frame.width(), 249);
  EXPECT_NEAR(frame.center().x(), 500, 1);
  EXPECT_NEAR(frame.top() + 0.44 * frame.height(), 150 + 0.40 * 200, 1);
}

TEST(FaceFrameInView, StaysInsideTheView) {
  struct Case {
    QRect face;
    QRect frame;
  };
  const Case cases[] = {
      {{0, 0, 100, 100}, {0, 0, 124, 160}},      // against the top left corner
      {{900, 560, 60, 60}, {885, 542, 75, 96}},  // against the right edge
      {{300, 0, 600, 600}, {351, 0, 498, 640}},  // too big: the largest box, on the face
      {{0, 100, 50, 50}, {0, 85, 62, 80}},       // at the left edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face.x());
    const QRect frame = vx::FaceFrameInView({960, 640}, kPassport, c.face);
    EXPECT_EQ(frame, c.frame);
    EXPECT_TRUE(QRect(0, 0, 960, 640).contains(frame));
  }
  EXPECT_TRUE(vx::FaceFrameInView({960, 640}, kPassport, {}).isEmpty());
  EXPECT_TRUE(vx::FaceFrameInView({}, kPassport, {1, 1, 10, 10}).isEmpty());
}

class FaceSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!finder_.Ready()) GTEST_SKIP() << finder_.Problem().toStdString();
  }
  vx::FaceFinder finder_;
};

// The drawn face, upright in the view at each turn and mirror: the box lies
// on it as the rules put it, in the view and back in the camera's picture.
TEST_F(FaceSearch, FrameFollowsTheFaceAtEveryTurnAndMirror) {
  const QSize picture(960, 640);
  for (int clockwise : {0, 90, 180, 270}) {
    for (bool mirror : {false, true}) {
      SCOPED_TRACE(testing::Message() << clockwise << (mirror ? " mirrored" : ""));
      const QSize view = vx::TurnedSize(picture, clockwise);
      // Off centre, so a wrong turn or mirror puts the box elsewhere.
      const QRectF head(view.width() * 0.25, view.height() * 0.2, 200, 280);
      const QImage camera =
          vxtest::CameraPictureOf(vxtest::DrawFaceScene(view, head), clockwise, mirror);
      ASSERT_EQ(camera.size(), picture);
      const vx::FaceFraming framing =
          vx::FrameOnFace(finder_, camera, kPassport, clockwise, mirror);
      EXPECT_EQ(framing.view, view);
      EXPECT_EQ(framing.faces, 1);
      const QRect want = vx::FaceFrameInView(view, kPassport, vxtest::FoundFaceOf(head).toRect());
      const int tolerance = vxtest::FaceFrameTolerance(want);
      ExpectNear(framing.frameInView, want, tolerance);
      // Back in the picture the box is where the view's box lies.
      ExpectNear(vx::ViewToPicture(framing.frameInView, picture, clockwise, mirror),
                 vx::ViewToPicture(want, picture, clockwise, mirror), tolerance);
    }
  }
}

TEST_F(FaceSearch, NoFaceAndTwoFaces) {
  QImage empty(960, 640, QImage::Format_RGB32);
  empty.fill(QColor(70, 90, 120));
  const vx::FaceFraming none = vx::FrameOnFace(finder_, empty, kPassport, 0, false);
  EXPECT_EQ(none.faces, 0);
  EXPECT_TRUE(none.frameInView.isEmpty());
  // Two faces side by side: the box follows the larger.
  QImage two = vxtest::DrawFaceScene({960, 640}, {560, 150, 240, 336});
  QPainter p(&two);
  p.drawImage(QPoint(0, 0), vxtest::DrawFaceScene({400, 640}, {100, 200, 170, 238}));
  p.end();
  const vx::FaceFraming both = vx::FrameOnFace(finder_, two, kPassport, 0, false);
  EXPECT_EQ(both.faces, 2);
  EXPECT_NEAR(both.frameInView.center().x(), 680, 8);
}

TEST(FaceFinder, MissingCascadeSaysWhy) {
  vx::FaceFinder missing{QString()};
  EXPECT_FALSE(missing.Ready());
  EXPECT_FALSE(missing.Problem().isEmpty());
  QImage picture = vxtest::DrawFaceScene({960, 640}, {400, 120, 200, 280});
  EXPECT_TRUE(missing.Find(picture).empty());
  vx::FaceFinder broken{QStringLiteral("/nonexistent/cascade.xml")};
  EXPECT_FALSE(broken.Ready());
  EXPECT_TRUE(broken.Problem().contains(QStringLiteral("/nonexistent/cascade.xml")));
}

}  // namespace
