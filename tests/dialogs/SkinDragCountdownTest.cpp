/*
 * Sends made-up mouse events and countdown values to the fixture's dialog, then checks where the
 * window stands and which label shows the count. Drag passes a press, a move and a release through
 * Mouse, and the dialog's position afterwards tells whether the target drags the window. With a
 * skin loaded the count must reach a label built from that skin, without one the dialog's own
 * label. The last test runs the modal loop, so its click and its time limit are queued as timers
 * before exec() blocks.
 */
#include <QFileInfo>

#include "SkinTestSupport.h"
#include "dialogs/DialogSupport.h"

namespace vxtest {
namespace {

// The global point is worked out anew at each call. Once a move has shifted the window by (30,
// -20), the release is sent from a screen point shifted by as much, so the position checks also
// show that a release adds no movement.
void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  // As in real Qt events, a release no longer lists its button as held, and a move names no button
  // of its own but still lists the held one.
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, at, target->mapToGlobal(at),
                    type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

// Presses at (5, 5) of target, moves to (5 + dx, 5 + dy), releases.
void Drag(QWidget* target, int dx, int dy, Qt::MouseButton button = Qt::LeftButton) {
  Mouse(target, QEvent::MouseButtonPress, QPoint(5, 5), button);
  Mouse(target, QEvent::MouseMove, QPoint(5 + dx, 5 + dy), button);
  Mouse(target, QEvent::MouseButtonRelease, QPoint(5 + dx, 5 + dy), button);
}

using SkinDragTest = SkinFixture;

TEST_F(SkinDragTest, DecorationsDragTheWindowTheMaskAndPicturesDoNot) {
  Write(QStringLiteral("plain"), TestSkin());
  dialog->Skin().Load(QStringLiteral("plain"));
  dialog->move(100, 100);
  const QList<QWidget*> stripe = Built(QStringLiteral("datstripe.bmp"));
  ASSERT_EQ(stripe.size(), 1);

  Drag(stripe[0], 30, -20);
  EXPECT_EQ(dialog->pos(), QPoint(130, 80));
  EXPECT_FALSE(dialog->Skin().Dragging());
  Drag(stripe[0], -10, 5, Qt::RightButton);  // whatever the button
  EXPECT_EQ(dialog->pos(), QPoint(120, 85));

  // The position to keep is the one left by the right-button drag: 130 - 10 and 80 + 5.
  for (QWidget* still :
       {dialog->Skin().Elements().conMask.data(), dialog->Skin().Elements().conVF.data(),
        dialog->Skin().Elements().conSettings.data(), static_cast<QWidget*>(form().Image1())}) {
    Drag(still, 40, 40);
    EXPECT_EQ(dialog->pos(), QPoint(120, 85)) << vx::controlRecord(still).toStdString();
    EXPECT_FALSE(dialog->Skin().Dragging());
  }
  // A move without a press does nothing.
  Mouse(stripe[0], QEvent::MouseMove, QPoint(50, 50), Qt::NoButton);
  EXPECT_EQ(dialog->pos(), QPoint(120, 85));
}

TEST_F(SkinDragTest, TheNormalWindowsPanelsDoNotDrag) {
  dialog->move(100, 100);
  Drag(form().paIm(), 30, 30);
  EXPECT_EQ(dialog->pos(), QPoint(100, 100));
  // The form itself does.
  Drag(dialog.get(), 30, 30);
  EXPECT_EQ(dialog->pos(), QPoint(130, 130));
}

using SkinCountdownTest = SkinFixture;

TEST_F(SkinCountdownTest, CountGoesToTheSkinsSpecialTextNotToTheDialogLabel) {
  Write(QStringLiteral("plain"), TestSkin());
  dialog->Skin().Load(QStringLiteral("plain"));
  vx::TgaRotateLabel* count = Label(QStringLiteral("!!special:"));
  vx::TgaRotateLabel* bound = Label(QStringLiteral("datDelay[DB]"));
  ASSERT_TRUE(count && bound);
  form().laDelay()->setText(QStringLiteral("untouched"));
  dialog->UpdateValueDelay(3);
  EXPECT_EQ(count->Caption(), QStringLiteral("3"));
  EXPECT_EQ(bound->Caption(), QString());  // data texts are not refreshed
  dialog->UpdateValueDelay(0);
  EXPECT_EQ(count->Caption(), QStringLiteral("0"));
  dialog->UpdateValueDelay(-1);
  // A negative count blanks the label with one space, while 0 is still shown as a digit.
  EXPECT_EQ(count->Caption(), QStringLiteral(" "));
  EXPECT_EQ(form().laDelay()->text(), QStringLiteral("untouched"));
  // Without skin the dialog's own label shows it.
  dialog->Skin().Load(QString());
  dialog->UpdateValueDelay(2);
  EXPECT_EQ(form().laDelay()->text(), QStringLiteral("2"));
}

TEST_F(SkinCountdownTest, ReleaseWithDelayCountsInTheSkinThenTakesThePicture) {
  OpenLiveView();
  state.settingsSent = true;
  state.delaySeconds = 2;
  QTemporaryDir out;
  state.picturePath = out.filePath(QStringLiteral("skin.jpg"));
  dialog->Skin().Load(QStringLiteral("Slate"));
  vx::TgaRotateLabel* count = Label(QStringLiteral("!!special:"));
  ASSERT_TRUE(count);
  QStringList seenAtBeeps;
  // The hook refers to locals of this test, so it is replaced by an empty one once exec() returns.
  // Reading the caption at each beep fixes the order: the label already shows 2 at the first beep
  // and 1 at the second.
  vx::SetBeepHook([&] { seenAtBeeps << count->Caption(); });
  int result = -1;
  QTimer::singleShot(0, dialog.get(), [&] {
    QWidget* label = form().lumlabTakePicture();
    const QPoint at = label->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &press);
    QCoreApplication::sendEvent(label, &release);
  });
  // If no picture arrives, the loop ends with 9 and the check for 1 fails instead of the test
  // hanging.
  QTimer::singleShot(20000, dialog.get(), [&] { dialog->done(9); });  // bound, not a timing check
  result = dialog->exec();
  vx::SetBeepHook({});
  EXPECT_EQ(result, 1) << state.lastError.toStdString();
  EXPECT_EQ(seenAtBeeps, QStringList({"2", "1"}));
  EXPECT_EQ(count->Caption(), QStringLiteral(" "));
  EXPECT_GT(QFileInfo(state.picturePath).size(), 0);
}

}  // namespace
}  // namespace vxtest
