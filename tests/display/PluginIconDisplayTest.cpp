// The plug-in's windows carry the module's camera icon on the display.
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "plugin/CaptureRoad.h"
#include "plugin/ModuleIcon.h"

using namespace vx;

namespace vxtest {
namespace {

// The side x side picture of an _NET_WM_ICON value (width, height, ARGB words, ...).
QImage IconPicture(const QList<uint32_t>& words, int side) {
  for (qsizetype at = 0; at + 2 <= words.size();) {
    const qsizetype w = words[at], h = words[at + 1], count = w * h;
    if (at + 2 + count > words.size()) break;
    if (w == side && h == side) {
      QImage picture(side, side, QImage::Format_ARGB32);
      for (int i = 0; i < count; ++i) picture.setPixel(i % side, i / side, words[at + 2 + i]);
      return picture;
    }
    at += 2 + count;
  }
  return {};
}

TEST_F(CaptureRoad, TheStatusWindowAndTheCaptureDialogCarryTheCameraIcon) {
  QList<QList<uint32_t>> icons;  // of the top window at each hold
  // Opening remote mode (status window), then the shutter (capture dialog shown).
  LooksWhileHeld looks(
      sim_, {{"EdsSetCapacity", -1}, {"EdsSendCommand", 0}}, [&](int, const XProbe& x) {
        const QList<XProbe::MappedWindow> mapped = x.MappedTopLevels();
        icons << (mapped.isEmpty() ? QList<uint32_t>() : x.Words(mapped.last().id, "_NET_WM_ICON"));
      });
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  EXPECT_EQ(Run(1, text), 0) << text.toStdString();
  ASSERT_EQ(looks.Join(), 2);

  const QImage expected = ModuleIcon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(expected.isNull());
  for (const QList<uint32_t>& icon : icons) {
    const QImage shown = IconPicture(icon, 32);
    ASSERT_FALSE(shown.isNull()) << "no 32 x 32 icon among " << icon.size() << " words";
    int different = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const QRgb s = shown.pixel(x, y), e = expected.pixel(x, y);
        const bool opaque = qAlpha(e) > 200;
        different += qAbs(qAlpha(s) - qAlpha(e)) > 8 ||
                     (opaque && (qAbs(qRed(s) - qRed(e)) > 8 || qAbs(qGreen(s) - qGreen(e)) > 8 ||
                                 qAbs(qBlue(s) - qBlue(e)) > 8));
      }
    EXPECT_LT(different, 8) << "not the module's icon";
  }
}

}  // namespace
}  // namespace vxtest
