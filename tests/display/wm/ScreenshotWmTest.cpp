// The pictures of the dialogs in docs/, taken from the screen as a person sees
// them: the real windows in their openbox frames on Xvfb. Each is checked and
// written as PNG into the test folder, or into VX_SCREENSHOT_DIR when set
// (VX_SCREENSHOT_DIR=docs build/tests/display_wm_tests --gtest_filter='*Screenshot*').
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QToolButton>

#include "WmSupport.h"
#include "dialogs/SettingsFixture.h"

namespace vxtest {
namespace {

QString ScreenshotPath(const QString& name) {
  QString folder = qEnvironmentVariable("VX_SCREENSHOT_DIR");
  if (folder.isEmpty()) folder = testBinaryDir() + QStringLiteral("/screenshots-wm");
  QDir().mkpath(folder);
  return folder + u'/' + name;
}

// The frame as the screen shows it; a grab of more than one colour.
QImage GrabFrame(const XProbe& x, QWidget* window) {
  const QRect frame = WaitFramed(x, window);
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  const QImage shot = x.Grab(frame);
  EXPECT_EQ(shot.size(), frame.size());
  EXPECT_GT(shot.size().width(), window->width()) << "no frame around the window";
  EXPECT_NE(shot.pixel(0, 0), shot.pixel(shot.width() / 2, shot.height() / 2));
  return shot;
}

using CaptureScreenshotWmTest = SettingsFixture;

TEST_F(CaptureScreenshotWmTest, CaptureAndSettingsDialogsShowingLiveView) {
  const XProbe x;
  OpenLiveView();
  form().FCanAF() = dialog->Controller().StopAutoFocus(true);  // as the capture command does
  dialog->setWindowTitle(QStringLiteral("Dodaz ovovuz IRU 2.04"));
  dialog->show();
  form().UpdateButtons();
  ASSERT_TRUE(
      WaitFor([&] { return sim.Calls(QStringLiteral("EdsDownloadEvfImage")).size() >= 3; }, 10000));
  const QImage capture = GrabFrame(x, dialog.get());
  EXPECT_TRUE(capture.save(ScreenshotPath(QStringLiteral("capture-dialog.png"))));

  QImage settingsShot;
  ModalDriver driver;
  driver.Then([this] { return settings()->isVisible(); },
              [&] {
                settingsShot = GrabFrame(x, &settings().Dialog());
                EXPECT_GT(settings().Combo(QStringLiteral("WB"))->count(), 1);
                settings()->done(1);
              });
  ASSERT_TRUE(ClickAt(CentreOf(form().btSettings())));
  ASSERT_TRUE(WaitFor([&] { return driver.Done() && !settings()->isVisible(); }, 20000));
  ASSERT_FALSE(settingsShot.isNull());
  EXPECT_TRUE(settingsShot.save(ScreenshotPath(QStringLiteral("settings-dialog.png"))));
}

TEST(StatusScreenshotWmTest, StatusWindowWhileConnecting) {
  const XProbe x;
  vx::TdlgDispStatus* window = ShowConnectingStatus();
  ASSERT_NE(window, nullptr);
  const QImage shot = GrabFrame(x, window);
  vx::CloseStatus();
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("status-window.png"))));
}

}  // namespace
}  // namespace vxtest
