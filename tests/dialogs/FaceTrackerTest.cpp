// The live-view face tracker: frames searched on a worker, the box placed on
// the face and moved smoothly, back to the centre after a few frames without.
#include <gtest/gtest.h>

#include <QThread>

#include "dialogs/FaceTracker.h"
#include "fixtures/FacePicture.h"
#include "fixtures/PumpUntil.h"
#include "fixtures/ScopedEnv.h"
#include "imaging/FaceFinder.h"

namespace {

constexpr double kPassport = 35.0 / 45;

class FaceTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vx::FaceFinder().Ready()) GTEST_SKIP() << "no face detector";
    QObject::connect(&tracker_, &vx::FaceTracker::Changed, [this] { ++changes_; });
  }
  // Offers frame after frame until count more searches have ended.
  bool Searches(const QImage& frame, int count, int clockwise = 0, bool mirror = false) {
    const int until = changes_ + count;
    return vxtest::pumpUntil([&] {
      tracker_.Offer(frame, clockwise, mirror);
      return changes_ >= until;
    });
  }
  vx::FaceTracker tracker_{kPassport};
  int changes_ = 0;
};

TEST_F(FaceTrackerTest, BoxGoesToTheFaceAndBackToTheCentreWithoutOne) {
  const QRectF head(560, 160, 220, 308);
  const QImage face = vxtest::DrawFaceScene({960, 640}, head);
  ASSERT_TRUE(Searches(face, 1));
  EXPECT_EQ(tracker_.Faces(), 1);
  const QRect want = vx::FaceFrameInView({960, 640}, kPassport, vxtest::FoundFaceOf(head).toRect());
  const QRectF frame = tracker_.Frame();
  const int tolerance = vxtest::FaceFrameTolerance(want);
  EXPECT_NEAR(frame.x() * 960, want.x(), tolerance);
  EXPECT_NEAR(frame.y() * 640, want.y(), tolerance);
  EXPECT_NEAR(frame.height() * 640, want.height(), tolerance);
  // The same face again: the box stays still.
  ASSERT_TRUE(Searches(face, 2));
  EXPECT_NEAR(tracker_.Frame().x(), frame.x(), 0.011);
  // No face: the box waits a few searches, then goes back to the centre.
  QImage empty(960, 640, QImage::Format_RGB32);
  empty.fill(QColor(70, 90, 120));
  ASSERT_TRUE(Searches(empty, vx::FaceTracker::kMissesBeforeCentre - 1));
  EXPECT_EQ(tracker_.Faces(), 0);
  EXPECT_FALSE(tracker_.Frame().isEmpty());
  ASSERT_TRUE(Searches(empty, 1));
  EXPECT_TRUE(tracker_.Frame().isEmpty());
}

TEST_F(FaceTrackerTest, BoxMovesSmoothlyToANewPlace) {
  const QImage left = vxtest::DrawFaceScene({960, 640}, {140, 160, 220, 308});
  const QImage right = vxtest::DrawFaceScene({960, 640}, {600, 160, 220, 308});
  ASSERT_TRUE(Searches(left, 1));
  const double start = tracker_.Frame().center().x();
  ASSERT_TRUE(Searches(right, 1));
  const double step = tracker_.Frame().center().x();
  ASSERT_TRUE(Searches(right, 6));
  const double end = tracker_.Frame().center().x();
  // Part of the way first, then (nearly) all of it: to where a single search
  // of the frame puts the box.
  vx::FaceFinder finder;
  const vx::FaceFraming target = vx::FrameOnFace(finder, right, kPassport, 0, false);
  EXPECT_GT(step, start + 0.1);
  EXPECT_LT(step, end - 0.1);
  EXPECT_NEAR(end * 960, target.frameInView.center().x(), 12);
}

TEST_F(FaceTrackerTest, SearchesAreSpacedAndOfferNeverWaits) {
  const QImage face = vxtest::DrawFaceScene({960, 640}, {400, 160, 220, 308});
  QElapsedTimer clock;
  clock.start();
  int offers = 0;
  ASSERT_TRUE(vxtest::pumpUntil([&] {
    tracker_.Offer(face, 0, false);
    ++offers;
    return changes_ >= 3;
  }));
  // Three searches take at least two intervals, while frames kept coming.
  EXPECT_GE(clock.elapsed(), 2 * vx::FaceTracker::kSearchIntervalMs);
  EXPECT_GT(offers, 3);
}

TEST(FaceTrackerProblem, MissingCascadeIsReportedOnce) {
  vxtest::ScopedEnv noCascade("VX_FACE_CASCADE", "/nonexistent/cascade.xml");
  vx::FaceTracker tracker(kPassport);
  int changes = 0;
  QObject::connect(&tracker, &vx::FaceTracker::Changed, [&] { ++changes; });
  const QImage face = vxtest::DrawFaceScene({960, 640}, {400, 160, 220, 308});
  ASSERT_TRUE(vxtest::pumpUntil([&] {
    tracker.Offer(face, 0, false);
    return changes > 0;
  }));
  EXPECT_FALSE(tracker.Problem().isEmpty());
  EXPECT_TRUE(tracker.Frame().isEmpty());
  // No further searches once it is known none can run.
  QThread::msleep(vx::FaceTracker::kSearchIntervalMs + 20);
  tracker.Offer(face, 0, false);
  EXPECT_FALSE(vxtest::pumpUntil([&] { return changes > 1; }, 400));
}

}  // namespace
