// The capture dialog under a window manager, as a person meets it: where it
// opens with its frame, that it has the focus, that the close button cancels,
// and how small a corner drag can make it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>

#include "WmSupport.h"
#include "dialogs/SettingsDriver.h"
#include "util/lumutils.h"

namespace vxtest {
namespace {

class CaptureDialogWmTest : public DialogFixture {
 protected:
  // Runs the dialog modally, as the capture command does, and the steps inside.
  int RunWith(const std::function<void(const XProbe&)>& inside) {
    const XProbe x;
    EXPECT_TRUE(x.ok());
    ModalDriver driver;
    driver.Then([this] { return dialog->isVisible(); },
                [&] {
                  WaitFramed(x, dialog.get());
                  inside(x);
                  if (dialog->isVisible()) dialog->done(2);
                });
    const bool taken = dialog->RunCapture();
    EXPECT_TRUE(driver.Done());
    return taken ? 1 : dialog->result();
  }
};

TEST_F(CaptureDialogWmTest, OpensCentredInItsFrameWithTheFocus) {
  RunWith([this](const XProbe& x) {
    const QRect frame = FrameOnScreen(x, dialog.get());
    Measured(QStringLiteral("capture dialog frame %1 on %2x%3")
                 .arg(Describe(frame))
                 .arg(x.ScreenSize().width())
                 .arg(x.ScreenSize().height()));
    ExpectCentred(frame, x.ScreenSize());
    EXPECT_TRUE(WaitFor([&] { return HasFocus(x, dialog.get()); }, 2000));
  });
}

TEST_F(CaptureDialogWmTest, TheCloseButtonCancels) {
  bool clicked = false;
  const int result = RunWith([&](const XProbe& x) {
    const QPoint close = CloseButton(x, dialog.get());
    ASSERT_FALSE(close.isNull());
    clicked = ClickAt(close);
    WaitFor([this] { return !dialog->isVisible(); }, 3000);
  });
  EXPECT_TRUE(clicked);
  EXPECT_EQ(result, 2);
}

TEST_F(CaptureDialogWmTest, ACornerDragStopsWhereTheButtonsStillFit) {
  // Connected, so that the settings string can be built.
  ASSERT_TRUE(dialog->Controller().Connect()) << dialog->State().lastError.toStdString();
  ASSERT_TRUE(dialog->Controller().OpenRemote(false)) << dialog->State().lastError.toStdString();
  QSize dragged;
  RunWith([&](const XProbe& x) {
    const QRect frame = FrameOnScreen(x, dialog.get());
    // The frame's bottom right corner, dragged far up and left.
    const QPoint corner = frame.bottomRight() - QPoint(1, 1);
    ASSERT_TRUE(DragWithLeftButton(corner, frame.topLeft() + QPoint(60, 60)));
    WaitFor([&] { return FrameOnScreen(x, dialog.get()).size() != frame.size(); }, 2000);
    WaitFramed(x, dialog.get());
    dragged = dialog->size();
    Measured(QStringLiteral("capture dialog dragged from %1 to %2")
                 .arg(Describe(frame), Describe(FrameOnScreen(x, dialog.get()))));
    EXPECT_LT(dragged.width(), vx::TdlgCanonEosSDK::kClientWidth) << "the drag did nothing";
    // Every button of the row is whole and none covers another.
    const auto probe = form();
    const QList<QWidget*> buttons{probe.btFocusFar(), probe.btFocusNear(), probe.btAF(),
                                  probe.btSettings(), probe.btRel(),       probe.btCancel()};
    const QRect client = dialog->rect();
    for (int i = 0; i < buttons.size(); ++i) {
      const QRect a(buttons[i]->mapTo(dialog.get(), QPoint(0, 0)), buttons[i]->size());
      EXPECT_TRUE(client.contains(a)) << buttons[i]->objectName().toStdString();
      for (int j = i + 1; j < buttons.size(); ++j) {
        const QRect b(buttons[j]->mapTo(dialog.get(), QPoint(0, 0)), buttons[j]->size());
        EXPECT_FALSE(a.intersects(b)) << buttons[i]->objectName().toStdString() << " covers "
                                      << buttons[j]->objectName().toStdString();
      }
    }
  });
  // What is stored is the size it could be dragged to, and no stored size
  // makes it smaller.
  const QString stored = dialog->BuildSettingsString();
  const QSize outer = dialog->frameGeometry().size();
  EXPECT_EQ(vx::GetIntValue(QStringLiteral("Width"), stored, 0), outer.width());
  dialog->SetOuterSize(236, 155);
  EXPECT_EQ(dialog->size(), dragged);
}

}  // namespace
}  // namespace vxtest
