// Live-view frames on the X display: the picture control paints opaquely
// while a frame fills it, so whatever it covers must be painted by the frame
// itself, at every turn and mirror, to the last pixel of the control.
#include <gtest/gtest.h>

#include <QPalette>

#include "DisplayTestSupport.h"
#include "dialogs/PictureArea.h"
#include "dialogs/RotateImage.h"
#include "imaging/JpegCodec.h"
#include "imaging/LiveViewDecoder.h"

namespace vxtest {
namespace {

constexpr QRgb kBehind = qRgb(255, 0, 255);
constexpr QRgb kFrame = qRgb(40, 190, 70);

TEST(LiveViewDisplayTest, AFrameCoversItsControlToTheLastPixel) {
  const XProbe x;
  ASSERT_TRUE(x.ok());
  QWidget window;
  QPalette behind = window.palette();
  behind.setColor(QPalette::Window, QColor::fromRgb(kBehind));
  window.setPalette(behind);
  window.setAutoFillBackground(true);
  window.setGeometry(0, 0, 640, 480);
  auto* control = new vx::TRotateImage(&window);
  control->hide();
  window.show();
  ASSERT_TRUE(WaitExposed(&window));
  QImage solid(960, 640, QImage::Format_RGB888);
  solid.fill(kFrame);
  vx::LiveViewDecoder decoder;
  const QByteArray jpeg = vx::encodeJpeg(solid, 95);
  struct Case {
    int clockwise;
    bool mirror;
    QRect place;  // odd sizes and places, wide and tall
  };
  const Case cases[] = {{0, false, {17, 11, 600, 397}},    {0, true, {17, 11, 601, 398}},
                        {90, false, {101, 9, 263, 397}},   {90, true, {100, 10, 262, 399}},
                        {180, false, {3, 40, 599, 401}},   {180, true, {5, 5, 333, 222}},
                        {270, false, {200, 30, 261, 395}}, {270, true, {1, 1, 307, 461}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clockwise << (c.mirror ? " mirrored" : ""));
    // The area behind is painted first, then the control shows a frame there.
    control->hide();
    control->ClearPicture();
    control->setGeometry(c.place);
    const QRect onScreen(MappedGeometry(x, &window).topLeft() + c.place.topLeft(), c.place.size());
    ASSERT_TRUE(WaitFor([&] { return CountNear(x.Grab(onScreen), kBehind) > 0; }, 3000));
    const bool quarter = c.clockwise % 180 != 0;
    control->SetAngle(vx::ImageRotateAngle(c.clockwise));
    control->SetMirror(c.mirror && !quarter, c.mirror && quarter);
    control->SetPicture(decoder.Decode(jpeg, control->PictureCover()));
    control->show();
    ASSERT_TRUE(control->testAttribute(Qt::WA_OpaquePaintEvent));
    const int pixels = c.place.width() * c.place.height();
    WaitFor([&] { return CountNear(x.Grab(onScreen), kFrame) == pixels; }, 3000);
    const QImage shown = x.Grab(onScreen);
    EXPECT_EQ(CountNear(shown, kFrame), pixels);
    EXPECT_EQ(CountNear(shown, kBehind), 0);
  }
}

}  // namespace
}  // namespace vxtest
