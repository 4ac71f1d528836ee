// The guide following the face in the capture dialog's live view: the stand-in
// camera shows a face off centre and the frame moves onto it; a scene without
// a face keeps the centred frame and shows the sign.
#include <QFile>
#include <QTemporaryDir>

#include "DialogFixture.h"
#include "dialogs/PhotoGuideOverlay.h"
#include "dialogs/RotateImage.h"
#include "fixtures/FacePicture.h"
#include "imaging/FaceFinder.h"
#include "imaging/JpegCodec.h"

namespace vxtest {
namespace {

constexpr double kCardAspect = 35.0 / 45;
const QRectF kHead(600, 160, 220, 308);  // in the 960 x 640 scene, right of the middle

class FaceGuideTest : public DialogFixture {
 protected:
  // The scene the stand-in shows: a face, or the plain background.
  void UseScene(bool face) {
    QImage scene = DrawFaceScene({960, 640}, kHead);
    if (!face) scene.fill(QColor(70, 90, 120));
    const QString path = folder_.filePath(QStringLiteral("scene.jpg"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(vx::encodeJpeg(scene, 92));
    out.close();
    ASSERT_EQ(
        sim.LoadScenario(
            QStringLiteral(R"({"cameras": [{"scene": "%1"}]})").arg(path).toUtf8().constData()),
        0u);
  }
  vx::PhotoGuideOverlay* ShowFollowingTheFace() {
    vx::CaptureOptions options;
    options.photoBox.aspect = kCardAspect;
    options.photoBox.guide = true;
    options.photoBox.face = true;
    dialog->ApplyHostOptions(options);
    OpenLiveView();
    dialog->show();
    return vx::PhotoGuideOf(form().Image1());
  }
  QTemporaryDir folder_;
};

TEST_F(FaceGuideTest, FrameMovesOntoTheFace) {
  if (!vx::FaceFinder().Ready()) GTEST_SKIP() << "no face detector";
  UseScene(true);
  vx::PhotoGuideOverlay* guide = ShowFollowingTheFace();
  ASSERT_TRUE(guide);
  vx::TRotateImage* image = form().Image1();
  // The box of the face, in the control's pixels.
  const QRect inView = vx::FaceFrameInView({960, 640}, kCardAspect, FoundFaceOf(kHead).toRect());
  const double scale = double(image->width()) / 960;
  const double wantX = inView.center().x() * scale;
  ASSERT_TRUE(WaitFor(
      [&] { return std::abs(guide->FrameOnScreen().center().x() - wantX) < 20 * scale; }, 10000))
      << guide->FrameOnScreen().center().x() << " against " << wantX;
  EXPECT_NEAR(guide->FrameOnScreen().height(), inView.height() * scale,
              FaceFrameTolerance(inView) * scale);
  EXPECT_TRUE(guide->Sign().isEmpty());
}

TEST_F(FaceGuideTest, NoFaceKeepsTheCentredFrameAndShowsTheSign) {
  if (!vx::FaceFinder().Ready()) GTEST_SKIP() << "no face detector";
  UseScene(false);
  vx::PhotoGuideOverlay* guide = ShowFollowingTheFace();
  ASSERT_TRUE(guide);
  ASSERT_TRUE(WaitFor([&] { return !guide->Sign().isEmpty(); }, 10000));
  EXPECT_EQ(guide->Sign(), QStringLiteral("Inget ansikte hittat"));
  vx::TRotateImage* image = form().Image1();
  EXPECT_NEAR(guide->FrameOnScreen().center().x(), image->width() / 2.0, 1.0);
  EXPECT_NEAR(guide->FrameOnScreen().height(), image->height(), 0.5);
  // The sign is painted: red where it stands, in the corner.
  const QImage shown = image->grab().toImage();
  const QColor corner = shown.pixelColor(12, 12);
  EXPECT_GT(corner.red(), corner.blue() + 60) << corner.name().toStdString();
}

}  // namespace
}  // namespace vxtest
