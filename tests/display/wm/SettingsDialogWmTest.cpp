// The settings dialog under a window manager, opened with a click on the
// capture dialog's settings button: beside the capture dialog with the focus,
// its boxes in line from the first opening, Escape does not close it, and "Avbryt" after
// any single change leaves everything as before, on the camera, in the live
// view, in what is stored and in the boxes shown on the next opening.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "WmSupport.h"
#include "dialogs/SettingsFixture.h"

namespace vxtest {
namespace {

class SettingsDialogWmTest : public SettingsFixture {
 protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    OpenRemote(false);
    dialog->show();
    ASSERT_FALSE(WaitFramed(x, dialog.get()).isEmpty());
    form().UpdateButtons();
  }
  // Clicks the settings button, runs inside while the settings dialog is up
  // and framed, then presses the button named last ("OK" or "Avbryt").
  void OpenByClick(const std::function<void()>& inside, QWidget* button = nullptr) {
    ModalDriver driver;
    driver.Then([this] { return settings()->isVisible(); },
                [&] {
                  WaitFramed(x, &settings().Dialog());
                  inside();
                  QWidget* press = button ? button : static_cast<QWidget*>(settings().btCancel());
                  if (settings()->isVisible()) ClickAt(CentreOf(press));
                  if (!WaitFor([this] { return !settings()->isVisible(); }, 3000))
                    settings()->done(2);
                });
    ASSERT_TRUE(ClickAt(CentreOf(form().btSettings())));
    ASSERT_TRUE(WaitFor([&] { return driver.Done() && !settings()->isVisible(); }, 20000));
  }
  const XProbe x;
};

// Left and right edges of each camera box and of the skin and delay boxes.
QString Columns(const vx::SettingsDialogProbe& s) {
  QString text;
  QList<QComboBox*> boxes = s.CameraCombos();
  boxes << s.cbSkin() << s.cbDelay();
  for (QComboBox* b : boxes)
    text += QStringLiteral("%1:%2+%3 ").arg(b->objectName()).arg(b->x()).arg(b->width());
  return text;
}

TEST_F(SettingsDialogWmTest, OpensBesideTheCaptureDialogWithItsBoxesInLine) {
  const QRect capture = FrameOnScreen(x, dialog.get());
  QRect shown;
  QList<QComboBox*> boxes;
  OpenByClick([&] {
    // Long enough for whatever the boxes do of their own after their items
    // changed (a box that fits itself to its items does so 20 ms later).
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    shown = FrameOnScreen(x, &settings().Dialog());
    vx::SettingsDialogProbe s = settings();
    Measured(QStringLiteral("capture %1, settings %2, overlap %3 px; boxes %4")
                 .arg(Describe(capture), Describe(shown))
                 .arg(OverlapPixels(capture, shown))
                 .arg(Columns(s)));
    // Two columns of boxes, each of one width, the skin box under the left
    // one and the delay box under the right one.
    const QList<QComboBox*> left{
        s.Combo(QStringLiteral("Size")),    s.Combo(QStringLiteral("AV")),
        s.Combo(QStringLiteral("WB")),      s.Combo(QStringLiteral("MeteringMode")),
        s.Combo(QStringLiteral("ExpComp")), s.cbSkin()};
    const QList<QComboBox*> right{
        s.Combo(QStringLiteral("Quality")),    s.Combo(QStringLiteral("TV")),
        s.Combo(QStringLiteral("ISO")),        s.Combo(QStringLiteral("AFMode")),
        s.Combo(QStringLiteral("ColorSpace")), s.cbDelay()};
    for (QComboBox* b : left) {
      EXPECT_EQ(b->mapToGlobal(QPoint(0, 0)).x(), left[0]->mapToGlobal(QPoint(0, 0)).x())
          << b->objectName().toStdString();
      EXPECT_EQ(b->width(), left[0]->width()) << b->objectName().toStdString();
    }
    for (QComboBox* b : right) {
      EXPECT_EQ(b->mapToGlobal(QPoint(0, 0)).x(), right[0]->mapToGlobal(QPoint(0, 0)).x())
          << b->objectName().toStdString();
      EXPECT_EQ(b->width(), right[0]->width()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(WaitFor([&] { return HasFocus(x, &s.Dialog()); }, 2000)) << "no focus on opening";
    // Escape leaves it open.
    PressKey(QStringLiteral("Escape"));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(s->isVisible()) << "Escape closed the dialog";
  });
  const QRect screen(QPoint(0, 0), x.ScreenSize());
  EXPECT_TRUE(screen.contains(shown)) << Describe(shown).toStdString();
  EXPECT_EQ(OverlapPixels(capture, shown), 0)
      << Describe(capture).toStdString() << " " << Describe(shown).toStdString();
}

// One change a person makes in the dialog, and how to see whether it holds.
struct Change {
  const char* name;
  std::function<void(const vx::SettingsDialogProbe&)> make;
};

TEST_F(SettingsDialogWmTest, AvbrytAfterAnySingleChangeLeavesEverythingAsBefore) {
  const auto choose = [](QComboBox* box, const QString& text) {
    EXPECT_TRUE(ChooseItem(box, text)) << text.toStdString();
  };
  const Change changes[] = {
      {"turned right", [](const vx::SettingsDialogProbe& s) { ClickAt(CentreOf(s.btRotRight())); }},
      {"mirrored", [](const vx::SettingsDialogProbe& s) { ClickAt(CentreOf(s.ckMirror())); }},
      {"countdown 3 sek",
       [&](const vx::SettingsDialogProbe& s) { choose(s.cbDelay(), QStringLiteral("3 sek")); }},
      {"skin Slate",
       [&](const vx::SettingsDialogProbe& s) { choose(s.cbSkin(), QStringLiteral("Slate")); }},
      {"ISO 400",
       [&](const vx::SettingsDialogProbe& s) {
         choose(s.Combo(QStringLiteral("ISO")), QStringLiteral("400"));
       }},
  };
  // What holds before the first opening: the reference for every Cancel.
  QString before;
  OpenByClick([&] {});
  before = dialog->BuildSettingsString();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    QString during;
    OpenByClick([&] {
      c.make(settings());
      WaitFor([&] { return dialog->BuildSettingsString() != before; }, 2000);
      during = dialog->BuildSettingsString();
    });
    EXPECT_NE(during, before) << "the change did not take";
    EXPECT_EQ(dialog->BuildSettingsString(), before);
    EXPECT_FALSE(settings().ckMirror()->isChecked());
    // Opened again, the boxes show what is in force.
    OpenByClick([&] {
      EXPECT_EQ(settings().cbDelay()->currentIndex(), 0)
          << settings().cbDelay()->currentText().toStdString();
      EXPECT_EQ(settings().cbSkin()->currentIndex(), 0)
          << settings().cbSkin()->currentText().toStdString();
      EXPECT_EQ(settings().laAng()->text(), QStringLiteral("0 °"));
    });
  }
}

}  // namespace
}  // namespace vxtest
