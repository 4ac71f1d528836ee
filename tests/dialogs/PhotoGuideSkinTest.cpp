// The photo box's guide through a skin: a capture with the skin shown has the
// guide on the skin's live-view image, as on the plain dialog's.
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include "SkinTestSupport.h"
#include "dialogs/PhotoGuideOverlay.h"
#include "dialogs/RotateImage.h"
#include "plugin/DispatchCommand.h"
#include "util/lumutils.h"

namespace vxtest {
namespace {

TEST(PhotoGuideSkin, SkinShowsTheGuideOnItsLiveView) {
  SimControl sim;
  ASSERT_TRUE(sim.ok());
  sim.Reset();
  vx::ScopedModuleFolder folder(moduleDir() + QStringLiteral("/"));
  QTemporaryDir out;
  QString settings = QStringLiteral("Skin=Pebble");
  ASSERT_EQ(vx::DispatchCommand(4, settings), 0);
  bool skinShown = false;
  QRectF frame;
  QSize image;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<vx::TdlgCanonEosSDK*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->Skin().Shown()) return;
    skinShown = true;
    for (auto* guide : dialog->findChildren<vx::PhotoGuideOverlay*>())
      if (guide->isVisible() && !guide->FrameOnScreen().isEmpty()) {
        frame = guide->FrameOnScreen();
        image = guide->parentWidget()->size();
        EXPECT_EQ(guide->geometry(), guide->parentWidget()->rect());
      }
  });
  probe.start(5);
  QString text = QStringLiteral("File=") + out.filePath(QStringLiteral("a.jpg")) +
                 QStringLiteral("\tAuto=1\tAspect=35:45");
  EXPECT_EQ(vx::DispatchCommand(1, text), 0) << text.toStdString();
  probe.stop();
  EXPECT_TRUE(skinShown);
  ASSERT_FALSE(frame.isEmpty()) << "no guide shown on the skin";
  // The skin's image is wide: the box spans its height, centred.
  EXPECT_NEAR(frame.height(), image.height(), 0.5);
  EXPECT_NEAR(frame.center().x(), image.width() / 2.0, 1.0);
  EXPECT_EQ(vx::GetValue(QStringLiteral("Frame"), text), QStringLiteral("462,0,996,1280"));
}

}  // namespace
}  // namespace vxtest
