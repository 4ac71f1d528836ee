// The status window on the display while the capture command connects: each
// text is on the screen while the camera call after it blocks, and the window
// is centred.
#include <gtest/gtest.h>

#include <QLabel>

#include "DisplayTestSupport.h"
#include "dialogs/uDStat.h"
#include "plugin/CaptureRoad.h"

namespace vxtest {
namespace {

// What a status window with the text looks like, drawn off the screen.
QImage ExpectedStatusWindow(const QString& text) {
  vx::TdlgDispStatus window;
  window.SetText(text);
  return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(CaptureRoad, EveryStatusTextIsOnTheScreenWhileTheCameraCallAfterItBlocks) {
  struct Seen {
    QRect window;
    QImage screen;
  };
  QList<Seen> seen;
  // Connecting (the camera list), then opening remote mode (the capacity).
  LooksWhileHeld looks(sim_, {{"EdsGetCameraList", -1}, {"EdsSetCapacity", -1}},
                       [&](int, const XProbe& x) {
                         const QList<XProbe::MappedWindow> mapped = x.MappedTopLevels();
                         const QRect window = mapped.isEmpty() ? QRect() : mapped.last().geometry;
                         seen.push_back({window, x.Grab(window)});
                       });
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  EXPECT_EQ(Run(1, text), 0) << text.toStdString();
  ASSERT_EQ(looks.Join(), 2);

  const QString texts[] = {QStringLiteral("Ansluter till Canon EOS SDK..."),
                           QStringLiteral("Startar fjärrstyrning av Canon EOS 5D Mark III...")};
  const QSize screen = XProbe().ScreenSize();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(texts[i].toStdString());
    ExpectCentred(seen[i].window, screen);
    const QImage expected = ExpectedStatusWindow(texts[i]);
    EXPECT_EQ(seen[i].window.size(), expected.size());
    EXPECT_LT(DifferentShare(seen[i].screen, expected), 0.01) << "the text is not on the screen";
  }
}

}  // namespace
}  // namespace vxtest
