// The settings dialog opened from the capture dialog on a 1024 x 768 screen:
// all of it on the screen.
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "dialogs/SettingsFixture.h"

namespace vxtest {
namespace {

class SettingsPlacementDisplayTest : public SettingsFixture {};

TEST_F(SettingsPlacementDisplayTest, TheSettingsDialogOpensWhollyOnTheCaptureDialogsScreen) {
  const XProbe x;
  ASSERT_TRUE(x.ok());
  OpenRemote(false);
  dialog->show();
  ASSERT_TRUE(WaitExposed(dialog.get()));
  QRect shown;
  ModalDriver driver;
  driver.Then([this] { return settings()->isVisible() && settings()->windowHandle()->isExposed(); },
              [&] {
                shown = MappedGeometry(x, &settings().Dialog());
                settings()->done(2);
              });
  dialog->ShowSettings();
  ASSERT_TRUE(driver.Done());
  const QRect screen(QPoint(0, 0), x.ScreenSize());
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_TRUE(screen.contains(shown))
      << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
}

}  // namespace
}  // namespace vxtest
