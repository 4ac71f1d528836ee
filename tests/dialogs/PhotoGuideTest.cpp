// The photo box's guide over live view: on the shown image of the capture
// dialog, the picture dimmed outside the frame and clear inside, turned with
// the live view; and the frame geometry's turn and mirror are the ones the
// picture control paints.
#include <QPainter>

#include "DialogFixture.h"
#include "dialogs/PhotoGuideOverlay.h"
#include "dialogs/PictureArea.h"
#include "dialogs/RotateImage.h"
#include "imaging/PhotoFrame.h"

namespace vxtest {
namespace {

constexpr double kCardAspect = 35.0 / 45;

// The control as it paints itself alone, without the guide on it.
QImage PaintedAlone(QWidget* control) {
  QImage plain(control->size(), QImage::Format_RGB32);
  control->render(&plain, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return plain;
}

double MeanGrey(const QImage& image, const QRect& area) {
  double sum = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) sum += qGray(image.pixel(x, y));
  return sum / (area.width() * area.height());
}

class PhotoGuideTest : public DialogFixture {
 protected:
  void ShowWithGuide(bool guide) {
    vx::CaptureOptions options;
    options.photoBox.aspect = kCardAspect;
    options.photoBox.guide = guide;
    dialog->ApplyHostOptions(options);
    OpenLiveView();
    dialog->show();
    ASSERT_TRUE(WaitFor([&] { return form().FPreviewSizeSet(); }, 10000));
    QCoreApplication::processEvents();
  }
};

TEST_F(PhotoGuideTest, FrameIsClearAndTheRestDimmed) {
  ShowWithGuide(true);
  vx::TRotateImage* image = form().Image1();
  vx::PhotoGuideOverlay* guide = vx::PhotoGuideOf(image);
  ASSERT_TRUE(guide);
  EXPECT_TRUE(guide->isVisible());
  EXPECT_EQ(guide->geometry(), image->rect());
  const QRectF frame = guide->FrameOnScreen();
  // The box upright in the wide view: the whole height, centred, 35:45.
  EXPECT_NEAR(frame.width() / frame.height(), kCardAspect, 0.02);
  EXPECT_NEAR(frame.height(), image->height(), 0.5);
  EXPECT_NEAR(frame.center().x(), image->width() / 2.0, 1.0);

  const QImage plain = PaintedAlone(image);
  const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), plain.size());
  // Left and right of the frame the picture is dimmed to about half.
  const int left = int(frame.left()) - 2, right = int(frame.right()) + 2;
  for (const QRect side : {QRect(0, 0, left, image->height()),
                           QRect(right, 0, image->width() - right, image->height())}) {
    ASSERT_GT(MeanGrey(plain, side), 40);
    EXPECT_LT(MeanGrey(shown, side), MeanGrey(plain, side) * 0.7);
  }
  const QPoint inside(int(frame.center().x()), int(frame.top() + frame.height() * 0.6));
  EXPECT_EQ(shown.pixel(inside), plain.pixel(inside));
  // The eye line crosses the frame where ID-photo rules put the eyes.
  const int eyes = int(frame.top() + frame.height() * vx::kPhotoGuideLines.eyes);
  int changed = 0;
  for (int x = int(frame.left()) + 4; x < int(frame.right()) - 4; ++x)
    changed += shown.pixel(x, eyes) != plain.pixel(x, eyes);
  EXPECT_GT(changed, frame.width() / 3);
}

TEST_F(PhotoGuideTest, GuideTurnsWithTheLiveView) {
  ShowWithGuide(true);
  dialog->DoSetRotate(90);
  QCoreApplication::processEvents();
  vx::TRotateImage* image = form().ImageR();
  ASSERT_TRUE(WaitFor([&] { return image->isVisible() && !image->Picture().isNull(); }, 10000));
  vx::PhotoGuideOverlay* guide = vx::PhotoGuideOf(image);
  ASSERT_TRUE(guide && guide->isVisible());
  EXPECT_EQ(guide->geometry(), image->rect());
  // The high view: the upright box spans its width.
  ASSERT_GT(image->height(), image->width());
  const QRectF frame = guide->FrameOnScreen();
  EXPECT_NEAR(frame.width(), image->width(), 0.5);
  EXPECT_NEAR(frame.width() / frame.height(), kCardAspect, 0.02);
  EXPECT_NEAR(frame.center().y(), image->height() / 2.0, 1.0);
  // Turned by other than quarters the picture lies askew: no box is drawn.
  dialog->DoSetRotate(45);
  QCoreApplication::processEvents();
  EXPECT_TRUE(guide->FrameOnScreen().isEmpty());
}

TEST_F(PhotoGuideTest, GuideOffShowsNoGuide) {
  ShowWithGuide(false);
  EXPECT_FALSE(vx::PhotoGuideOf(form().Image1()));
  EXPECT_FALSE(vx::PhotoGuideOf(form().ImageR()));
}

// A red block at a known place in the camera's picture shows where the
// geometry says, at each turn and mirror set as the dialog sets them.
TEST(PhotoGuideGeometry, PictureControlPaintsTheTurnAndMirrorOfTheGeometry) {
  const QSize size(200, 100);
  const QRect block(20, 60, 40, 30);
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter(&picture).fillRect(block, Qt::red);
  for (const int clockwise : {0, 90, 180, 270}) {
    for (const bool mirror : {false, true}) {
      SCOPED_TRACE(testing::Message() << clockwise << (mirror ? " mirrored" : ""));
      vx::TRotateImage control;
      const bool quarter = clockwise % 180 != 0;
      control.SetAngle(vx::ImageRotateAngle(clockwise));
      control.SetMirror(mirror && !quarter, mirror && quarter);
      control.SetPicture(picture);
      control.resize(vx::TurnedSize(size, clockwise));
      const QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
      QRect red;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
          if (qRed(shown.pixel(x, y)) > 200 && qGreen(shown.pixel(x, y)) < 60)
            red |= QRect(x, y, 1, 1);
      EXPECT_EQ(red, vx::PictureToView(block, size, clockwise, mirror));
    }
  }
}

}  // namespace
}  // namespace vxtest
