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

}  // namespace
}  // namespace vxtest
