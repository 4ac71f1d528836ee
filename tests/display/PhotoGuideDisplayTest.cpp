// The photo box's guide on the X display: as live-view frames replace each
// other under it, the frame stays clear and the rest dimmed, at each turn.
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "dialogs/PhotoGuideOverlay.h"
#include "dialogs/PictureArea.h"
#include "dialogs/RotateImage.h"
#include "imaging/PhotoFrame.h"

namespace vxtest {
namespace {

// A colour under the guide's dimming (black at 120 of 255 over it).
QRgb Dimmed(QRgb c) {
  const auto f = [](int v) { return v * 135 / 255; };
  return qRgb(f(qRed(c)), f(qGreen(c)), f(qBlue(c)));
}

TEST(PhotoGuideDisplayTest, FramesUnderTheGuideStayDimmedOutsideTheBox) {
  const XProbe x;
  ASSERT_TRUE(x.ok());
  QWidget window;
  window.setGeometry(0, 0, 700, 700);
  auto* control = new vx::TRotateImage(&window);
  auto* guide = new vx::PhotoGuideOverlay(control, 35.0 / 45);
  window.show();
  ASSERT_TRUE(WaitExposed(&window));
  struct Case {
    int clockwise;
    QRect place;
    QRgb colour;
  };
  const Case cases[] = {{0, {10, 10, 600, 400}, qRgb(40, 190, 70)},
                        {0, {10, 10, 600, 400}, qRgb(200, 180, 60)},  // the next frame
                        {90, {50, 5, 400, 600}, qRgb(60, 120, 220)},
                        {270, {50, 5, 400, 600}, qRgb(220, 220, 220)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clockwise << " " << std::hex << c.colour);
    control->setGeometry(c.place);
    const bool quarter = c.clockwise % 180 != 0;
    control->SetAngle(vx::ImageRotateAngle(c.clockwise));
    control->SetMirror(false, quarter);
    QImage frame(quarter ? c.place.size().transposed() : c.place.size(), QImage::Format_RGB888);
    frame.fill(c.colour);
    control->SetPicture(frame);
    const QRect box = guide->FrameOnScreen().toAlignedRect();
    ASSERT_FALSE(box.isEmpty());
    const QPoint origin = MappedGeometry(x, &window).topLeft() + c.place.topLeft();
    // Clear between the top of the head and the eyes, away from the lines
    // and beside the head's outline (three quarters as wide as the head is high).
    const double h = box.height();
    const int beside = int((box.width() - 0.75 * 0.75 * h) / 2) - 8;
    ASSERT_GT(beside, 8);
    const QRect clear(origin + QPoint(box.left() + 4, box.top() + int(h * 0.15)),
                      QSize(beside, int(h * 0.2)));
    // Dimmed beside the box, or above and below it in a high control.
    const QRect dimmed = box.left() > 10
                             ? QRect(origin + QPoint(2, 2), QSize(box.left() - 6, box.height() - 4))
                             : QRect(origin + QPoint(2, 2), QSize(box.width() - 4, box.top() - 6));
    ASSERT_FALSE(dimmed.isEmpty());
    const auto settled = [&] {
      return CountNear(x.Grab(clear), c.colour) == clear.width() * clear.height() &&
             CountNear(x.Grab(dimmed), Dimmed(c.colour)) == dimmed.width() * dimmed.height();
    };
    WaitFor(settled, 3000);
    EXPECT_EQ(CountNear(x.Grab(clear), c.colour), clear.width() * clear.height());
    EXPECT_EQ(CountNear(x.Grab(dimmed), Dimmed(c.colour)), dimmed.width() * dimmed.height());
  }
}

// On a face: the box where the face tracker put it, dimmed around, and the
// sign in the corner when the face is not alone.
TEST(PhotoGuideDisplayTest, BoxOnTheFaceAndTheSignOnScreen) {
  const XProbe x;
  ASSERT_TRUE(x.ok());
  QWidget window;
  window.setGeometry(0, 0, 700, 500);
  auto* control = new vx::TRotateImage(&window);
  control->setGeometry(10, 10, 600, 400);
  auto* guide = new vx::PhotoGuideOverlay(control, 35.0 / 45);
  QImage frame(600, 400, QImage::Format_RGB888);
  const QRgb colour = qRgb(60, 200, 90);
  frame.fill(colour);
  control->SetPicture(frame);
  // The right half of the view, its top half high.
  guide->SetFace(QRectF(0.6, 0.2, 0.25, 0.5), QStringLiteral("Mer än ett ansikte"));
  window.show();
  ASSERT_TRUE(WaitExposed(&window));
  EXPECT_EQ(guide->FrameOnScreen(), QRectF(360, 80, 150, 200));
  const QPoint origin = MappedGeometry(x, &window).topLeft() + QPoint(10, 10);
  const QRect clear(origin + QPoint(365, 110), QSize(8, 20));    // inside, left of the head
  const QRect dimmed(origin + QPoint(250, 150), QSize(80, 80));  // left of the box
  const auto settled = [&] {
    return CountNear(x.Grab(clear), colour) == clear.width() * clear.height() &&
           CountNear(x.Grab(dimmed), Dimmed(colour)) == dimmed.width() * dimmed.height();
  };
  EXPECT_TRUE(WaitFor(settled, 3000));
  // The sign: red behind white text, over the dimmed corner.
  const QImage corner = x.Grab(QRect(origin + QPoint(8, 8), QSize(20, 10)));
  int red = 0;
  for (int py = 0; py < corner.height(); ++py)
    for (int px = 0; px < corner.width(); ++px) {
      const QColor c = corner.pixelColor(px, py);
      red += c.red() > 150 && c.green() < 90 ? 1 : 0;
    }
  EXPECT_GT(red, 50);
  // No sign, centred again: the corner is only dimmed.
  guide->SetFace({}, {});
  EXPECT_TRUE(WaitFor(
      [&] {
        return CountNear(x.Grab(QRect(origin + QPoint(8, 8), QSize(20, 10))), Dimmed(colour)) ==
               200;
      },
      3000));
}

}  // namespace
}  // namespace vxtest
