// Pictures of the real widgets: the capture dialog showing the stand-in's live
// view, the settings dialog with the camera's values, and the status window.
// Each is checked and written as PNG into the test folder. The README's
// pictures in docs/ are taken from the screen with a window manager instead
// (tests/display/wm/ScreenshotWmTest.cpp).
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "DialogFixture.h"
#include "SettingsFixture.h"
#include "dialogs/PhotoGuideOverlay.h"
#include "dialogs/RotateImage.h"
#include "dialogs/uDStat.h"

namespace vxtest {
namespace {

QString ScreenshotPath(const QString& name) {
  const QString folder = testBinaryDir() + QStringLiteral("/screenshots");
  QDir().mkpath(folder);
  return folder + u'/' + name;
}

// Share of the pixels inside rect that differ from colour.
double ShareUnlike(const QImage& image, const QRect& rect, QColor colour) {
  int unlike = 0, all = 0;
  for (int y = rect.top(); y <= rect.bottom(); y += 4)
    for (int x = rect.left(); x <= rect.right(); x += 4, ++all)
      unlike += image.pixelColor(x, y) != colour;
  return all ? double(unlike) / all : 0;
}

using CaptureScreenshotTest = DialogFixture;

TEST_F(CaptureScreenshotTest, CaptureDialogShowingLiveView) {
  OpenLiveView();
  form().FCanAF() = dialog->Controller().StopAutoFocus(true);  // as the capture command does
  dialog->setWindowTitle(QStringLiteral("Dodaz ovovuz IRU 2.04"));
  dialog->show();
  form().UpdateButtons();
  ASSERT_TRUE(WaitFor([&] { return form().FPreviewSizeSet(); }, 10000));
  // A few frames later the live view runs steadily.
  ASSERT_TRUE(
      WaitFor([&] { return sim.Calls(QStringLiteral("EdsDownloadEvfImage")).size() >= 3; }, 10000));
  QCoreApplication::processEvents();
  const QImage shot = dialog->grab().toImage();
  ASSERT_EQ(shot.size(), dialog->size());
  // The stand-in's frame fills the picture area, at its 3:2 ratio; the cream
  // background shows nowhere inside it.
  const QRect area(form().paIm()->mapTo(dialog.get(), QPoint(0, 0)), form().paIm()->size());
  EXPECT_NEAR(double(form().paImx()->width()) / form().paImx()->height(), 1.5, 0.02);
  EXPECT_GT(ShareUnlike(shot, area, form().paIm()->palette().color(QPalette::Window)), 0.95);
  EXPECT_TRUE(form().btRel()->isEnabled() && form().btAF()->isEnabled());
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("capture-dialog.png"))));
}

// The same dialog with a card's 35:45 photo box over the live view.
TEST_F(CaptureScreenshotTest, CaptureDialogWithThePhotoGuide) {
  vx::CaptureOptions options;
  options.photoBox.aspect = 35.0 / 45;
  options.photoBox.guide = true;
  dialog->ApplyHostOptions(options);
  OpenLiveView();
  form().FCanAF() = dialog->Controller().StopAutoFocus(true);
  dialog->setWindowTitle(QStringLiteral("Dodaz ovovuz IRU 2.04"));
  dialog->show();
  form().UpdateButtons();
  ASSERT_TRUE(
      WaitFor([&] { return sim.Calls(QStringLiteral("EdsDownloadEvfImage")).size() >= 3; }, 10000));
  QCoreApplication::processEvents();
  const vx::PhotoGuideOverlay* guide = vx::PhotoGuideOf(form().Image1());
  ASSERT_TRUE(guide && guide->isVisible());
  const QRectF frame = guide->FrameOnScreen();
  EXPECT_NEAR(frame.width() / frame.height(), 35.0 / 45, 0.02);
  const QImage shot = dialog->grab().toImage();
  ASSERT_EQ(shot.size(), dialog->size());
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("capture-guide.png"))));
}

using SettingsScreenshotTest = SettingsFixture;

TEST_F(SettingsScreenshotTest, SettingsDialogWithTheCamerasValues) {
  OpenRemote(false);
  dialog->show();
  form().UpdateButtons();
  QImage shot;
  ModalDriver driver;
  driver.Then([this] { return settings()->isVisible(); },
              [&] {
                QCoreApplication::processEvents();
                shot = settings()->grab().toImage();
                // The camera's values are in the boxes, one of them chosen.
                EXPECT_GT(settings().Combo(QStringLiteral("WB"))->count(), 1);
                EXPECT_FALSE(settings().Combo(QStringLiteral("WB"))->currentText().isEmpty());
                settings().btOK()->click();
              });
  dialog->ShowSettings();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), settings()->size());
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("settings-dialog.png"))));
}

TEST(StatusScreenshotTest, StatusWindowWhileConnecting) {
  vx::ShowStatus(QStringLiteral("Ansluter till Canon EOS SDK..."), false);
  vx::SetStatusFormat(QStringLiteral("Startar fjärrstyrning av %s..."),
                      {QStringLiteral("Canon EOS 5D Mark III")}, true);
  vx::TdlgDispStatus* window = vx::dlgDispStatus();
  ASSERT_NE(window, nullptr);
  const QImage shot = window->grab().toImage();
  vx::CloseStatus();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), vx::TdlgDispStatus::kClientWidth);
  // The text is drawn in the middle of the window.
  const QColor back = shot.pixelColor(2, 2);
  EXPECT_GT(ShareUnlike(shot, QRect(100, 25, 190, 20), back), 0.05);
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("status-window.png"))));
}

}  // namespace
}  // namespace vxtest
