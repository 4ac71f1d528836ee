/*
 * Drives the capture dialog against a simulated camera and checks what the operator, the host and
 * the camera would see: buttons and message boxes, the error text and log, and the journal of SDK
 * calls. A typical camera test opens live view, clears the journal so that earlier calls do not
 * count, clicks, and then reads the journal or the stored file. The frame tests need no camera:
 * they hand JPEG data straight to the dialog and look at the painted control. Pictures arrive
 * through events, so a test that needs one waits for the dialog's result or for the release to
 * end. Long delays are passed by calling timer slots directly or by installing a fake clock.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

#include "CountdownDriver.h"
#include "DialogFixture.h"
#include "DialogTestFrames.h"
#include "camera/CamException.h"
#include "dialogs/ResizeFrame.h"
#include "dialogs/RotateImage.h"
#include "fixtures/FakeClock.h"
#include "imaging/JpegCodec.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"

namespace vxtest {
namespace {

using vx::TdlgCanonEosSDK;

// A camera list that is empty: connecting fails, yet frames can still be handed to the dialog
// through Feed.
class NoCameraTest : public DialogFixture {
 protected:
  // GoogleTest constructs the fixture before it calls SetUp, so a scenario chosen here is in place
  // by then.
  NoCameraTest() { scenario = QStringLiteral(R"({"cameras": []})"); }
};

using CaptureDialogTest = DialogFixture;

// Delivers one frame synchronously, by a direct call of the live view callback. The buffer lives
// on this stack frame, so the dialog has to be done with it when the call returns.
void Feed(TdlgCanonEosSDK& dialog, const QByteArray& jpeg) {
  // QBuffer wants a pointer to a non-const array, hence the copy.
  QByteArray data = jpeg;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  vx::ViewfinderPositionType meta;
  dialog.CamRemoteViewfinderEvent(buffer, meta);
}

// The lens steps sent since the journal was cleared (parameters of command 0x103).
QList<uint> LensSteps(SimControl& sim) {
  QList<uint> steps;
  // Accepts the command with any number of leading zeros and a parameter in hex or decimal; base 0
  // in toUInt then reads either form. A line holding "0x00000103, 0x8001)" yields 0x8001.
  static const QRegularExpression re(QStringLiteral(R"(0x0*103, (0x[0-9A-Fa-f]+|\d+)\))"));
  for (const QString& line : sim.Calls(QStringLiteral("EdsSendCommand"))) {
    const auto m = re.match(line);
    if (m.hasMatch()) steps << m.captured(1).toUInt(nullptr, 0);
  }
  return steps;
}

// Connect reports the failure by returning false, not by throwing. The host gets its text through
// lastError, and the log has to begin with the failed connection.
TEST_F(NoCameraTest, ConnectFailsWithTheNoCameraText) {
  EXPECT_FALSE(dialog->Controller().Connect());
  EXPECT_EQ(state.lastError, QStringLiteral("Hittar ingen EOS-kamera ansluten till datorn"));
  EXPECT_FALSE(dialog->Controller().Flags().connected);
  EXPECT_TRUE(log.first().startsWith(QStringLiteral("ConnectToCamera: ")));
}

TEST_F(CaptureDialogTest, ConnectOpenAndLiveViewSetStateButtonsAndLog) {
  // The host's permission is withdrawn while the camera works normally, so a disabled btSettings
  // beside an enabled btRel can come from the permission alone.
  state.canSettings = false;
  OpenLiveView();
  EXPECT_TRUE(dialog->Controller().Flags().connected && dialog->Controller().Flags().active &&
              dialog->Controller().Flags().releaseActive);
  EXPECT_TRUE(dialog->Controller().Flags().liveView);
  EXPECT_TRUE(state.viewfinderSupported);
  EXPECT_FALSE(dialog->Controller().Info().CameraModelName.isEmpty());
  form().UpdateButtons();
  EXPECT_TRUE(form().btRel()->isEnabled());
  EXPECT_FALSE(form().btSettings()->isEnabled());  // the host's permission
  EXPECT_TRUE(form().btFocusFar()->isEnabled());
  for (const char* line :
       {"Camera is connected", "Starts remote process and probes remote parameters",
        "Remote process is opened"})
    EXPECT_TRUE(log.contains(QString::fromLatin1(line))) << line;
  // The permission is taken away while live view runs: UpdateButtons has to read the state afresh
  // and cannot rely on what held when the dialog opened.
  state.canFocus = false;
  form().UpdateButtons();
  EXPECT_FALSE(form().btFocusFar()->isEnabled() || form().btFocusNear()->isEnabled() ||
               form().btAF()->isEnabled());
}

// The press sends a step itself and each tick sends one more, so 1 + 24 = 25 steps are expected:
// ten of 0x1, ten of 0x2 and five of 0x3.
TEST_F(CaptureDialogTest, HeldNearButtonGrowsStepsTenTenThenTriple) {
  OpenLiveView();
  sim.ClearJournal();
  // Both focus buttons share this slot; the button passed in decides the direction, so the near
  // button gives steps without the 0x8000 bit.
  form().btFocusFarXMouseDown(form().btFocusNear());
  ASSERT_TRUE(form().timFocusRepeat().isActive());
  // The slot is called by hand, which makes the number of ticks exact and independent of the
  // timer's real interval.
  for (int tick = 0; tick < 24; ++tick) form().timFocusRepeatTimer();
  form().btFocusFarXMouseUp();
  EXPECT_FALSE(form().timFocusRepeat().isActive());
  QList<uint> expected;
  for (int i = 0; i < 25; ++i) expected << (i < 10 ? 0x1u : i < 20 ? 0x2u : 0x3u);
  EXPECT_EQ(LensSteps(sim), expected);
}

// The press on the far button sends 0x8001 and the click that follows adds one near step, 0x1. The
// near button has no such extra step: its press alone sends 0x1.
TEST_F(CaptureDialogTest, ShortFarClickEndsWithOneNearStep) {
  OpenLiveView();
  sim.ClearJournal();
  form().btFocusFar()->click();  // press, release, click
  EXPECT_EQ(LensSteps(sim), (QList<uint>{0x8001u, 0x1u}));
  sim.ClearJournal();
  form().btFocusNear()->click();
  EXPECT_EQ(LensSteps(sim), (QList<uint>{0x1u}));
}

TEST_F(CaptureDialogTest, RepeatingFocusFailureStopsTheTimerAndReportsOnce) {
  OpenLiveView();
  form().btFocusFarXMouseDown(form().btFocusFar());
  ASSERT_TRUE(form().timFocusRepeat().isActive());
  ASSERT_TRUE(dialog->Controller().SwitchLiveView(false));  // live view lost while held
  // Counted after live view was switched off, so a box from the switch itself could not be
  // mistaken for the one the tick must show.
  const int before = boxes.shown.size();
  // The failing tick has to stop the timer itself; a timer left running would bring up another box
  // at the next interval while the button is still held.
  form().timFocusRepeatTimer();
  EXPECT_FALSE(form().timFocusRepeat().isActive());
  EXPECT_EQ(form().timFocusRepeatTag(), 0);
  EXPECT_EQ(boxes.shown.size(), before + 1);
}

// Pressing, holding and releasing a focus button against a camera that fails
// every lens step: each failure reaches the application's one exception
// handler, nothing repeats and nothing leaves the slots.
TEST_F(CaptureDialogTest, FocusButtonsAgainstAFailingCameraEndInTheExceptionHandler) {
  OpenLiveView();
  QStringList handled;
  vx::setApplicationExceptionHandler(
      [&](std::exception_ptr error) { handled << vx::exceptionMessage(error); });
  // Clears the handler on any way out, a failed ASSERT included. The handler refers to the local
  // list, and this guard, declared later, is destroyed before that list.
  const auto restoreHandler = qScopeGuard([] { vx::setApplicationExceptionHandler(nullptr); });
  // Set after live view is open and for the lens command 0x103, so the opening succeeds and the
  // steps fail.
  sim.SetFault("EdsSendCommand", 0x103, 0x81, 1, 0);
  // Emitting the signal runs the connected slot as a mouse press would. Qt does not support
  // exceptions that leave a slot called this way, so the error has to be caught inside and passed
  // to the handler.
  emit form().btFocusNear()->pressed();
  EXPECT_FALSE(form().timFocusRepeat().isActive());
  emit form().btFocusNear()->released();
  // The press failed once and the release added nothing, since no repeat was started.
  ASSERT_EQ(handled.size(), 1);
  EXPECT_FALSE(handled[0].isEmpty());
  form().btFocusFar()->click();  // the press and the click's own step both fail
  EXPECT_EQ(handled.size(), 3);
  EXPECT_FALSE(form().timFocusRepeat().isActive());
}

// Command 0x102 is the autofocus command. On other models StopAutoFocus(true) sends it and returns
// true; for the 1000D it must return false without sending it, and a release must not send it
// either.
TEST_F(CaptureDialogTest, The1000DIsNeverOfferedAutofocus) {
  OpenLiveView();
  sim.ClearJournal();
  EXPECT_TRUE(dialog->Controller().StopAutoFocus(true));
  EXPECT_FALSE(
      sim.Calls(QStringLiteral("EdsSendCommand")).filter(QStringLiteral("0x00000102")).isEmpty());
  // The odd mix of upper and lower case shows that the model name is compared without regard to
  // case.
  dialog->Controller().Info().CameraModelName = QStringLiteral("cAnOn EoS 1000d");
  sim.ClearJournal();
  EXPECT_FALSE(dialog->Controller().StopAutoFocus(true));
  form().btRelClick();
  EXPECT_TRUE(
      sim.Calls(QStringLiteral("EdsSendCommand")).filter(QStringLiteral("0x00000102")).isEmpty());
  form().FCanAF() = false;
  form().UpdateButtons();
  EXPECT_FALSE(form().btAF()->isEnabled());
}

TEST_F(NoCameraTest, AutomaticReleaseHappensOnceOnTheFirstFrameOnceShown) {
  form().FAuto() = true;
  const QByteArray jpeg = vx::encodeJpeg(BlockFrame(), 95);
  // A frame while the command still prepares the dialog: the release waits.
  Feed(*dialog, jpeg);
  // A release may be queued instead of run inside the frame callback; without this pass through
  // the event loop the zero below would prove nothing.
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes.Count(QStringLiteral("fel")), 0);
  dialog->show();
  // Three frames but one box expected: the first frame after showing uses up the automatic
  // release, even though that release fails.
  for (int frame = 0; frame < 3; ++frame) {
    Feed(*dialog, jpeg);
    QCoreApplication::processEvents();
  }
  // The release could not open the camera: one "fel" box and its text.
  EXPECT_EQ(boxes.Count(QStringLiteral("fel")), 1);
  EXPECT_EQ(state.lastError,
            QStringLiteral("Misslyckades att öppna kameran när ta bild skulle utföras"));
}

TEST_F(CaptureDialogTest, CountdownShowsDigitsOverLiveViewBeepsAndThenReleases) {
  QTemporaryDir dir;
  state.picturePath = dir.filePath(QStringLiteral("c.jpg"));
  OpenLiveView();
  dialog->show();
  sim.ClearJournal();
  QStringList shown;  // the digits over the picture, at each beep and each tick
  // The hook captures a local list by reference, so it is removed right after the countdown,
  // before this function can return.
  vx::SetBeepHook([&] { shown << QStringLiteral("beep ") + form().laDelay()->text(); });
  state.delaySeconds = 3;
  TickNextCountdownByHand([&](vx::TdlgDelay&) {
    // The shutter has not fired while digits are still counting.
    EXPECT_TRUE(sim.Calls(QStringLiteral("EdsSendCommand"))
                    .filter(QStringLiteral("0x00000000, 0)"))
                    .isEmpty());
  });
  form().btRelClick();
  vx::SetBeepHook({});
  // A delay of 3 beeps at 3, 2 and 1 and not at zero. The label then goes back to a single space,
  // which is its idle text.
  EXPECT_EQ(shown, (QStringList{"beep 3", "beep 2", "beep 1"}));
  EXPECT_EQ(form().laDelay()->text(), QStringLiteral(" "));
  EXPECT_EQ(
      sim.Calls(QStringLiteral("EdsSendCommand")).filter(QStringLiteral("0x00000000, 0)")).size(),
      1);
  EXPECT_TRUE(WaitFor([&] { return dialog->result() == 1; }, 15000))
      << state.lastError.toStdString();
}

// Zero and negative delays both mean an immediate release. With no camera that release fails, so
// nothing but the missing countdown is under test.
TEST_F(NoCameraTest, NoCountdownWithoutDelay) {
  for (int delay : {0, -2}) {
    int beeps = 0;
    vx::SetBeepHook([&] { ++beeps; });
    state.delaySeconds = delay;
    form().btRelClick();  // no countdown window: returns without any tick
    vx::SetBeepHook({});
    EXPECT_EQ(beeps, 0) << delay;
    EXPECT_EQ(form().laDelay()->text(), QStringLiteral(" "));
  }
}

// The first data has no JPEG header. The second starts with the JPEG marker bytes FF D8 FF E0, so
// a check of the header alone would let it through and the decoder has to refuse it.
TEST_F(NoCameraTest, UndecodableFrameChangesNothingAndIsReportedOnce) {
  Feed(*dialog, QByteArray("not a jpeg at all"));
  Feed(*dialog, QByteArray("\xFF\xD8\xFF\xE0 truncated", 14));
  EXPECT_FALSE(form().FPreviewSizeSet());
  EXPECT_TRUE(form().Image1()->Picture().isNull());
  EXPECT_FALSE(form().FVFFirstImageDone());
  // Two bad frames, one box: live view delivers frames in a stream, and a box for each would bury
  // the operator.
  EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(NoCameraTest, FramesAreTurnedAndMirroredPixelByPixel) {
  dialog->show();
  // Quality 100 keeps the JPEG loss small enough for the blocks' colours to be compared.
  const QByteArray jpeg = vx::encodeJpeg(BlockFrame(), 100);
  struct Case {
    int angle;
    bool mirror;
    bool lr, tb;  // the flip applied before the turn
  };
  // The mirror swaps left and right as the operator sees them. At 0 and 180 degrees that is a
  // left-right flip of the frame; after a quarter turn the frame's top and bottom have become the
  // sides of the view, so at 90 and 270 degrees it equals a top-bottom flip before the turn.
  for (const Case c :
       {Case{0, false, false, false}, Case{0, true, true, false}, Case{90, false, false, false},
        Case{90, true, false, true}, Case{180, true, true, false}, Case{270, false, false, false},
        Case{270, true, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.angle << (c.mirror ? " mirrored" : ""));
    dialog->DoSetRotate(c.angle);
    settings().ckMirror()->setChecked(c.mirror);
    Feed(*dialog, jpeg);
    // Angle 0 is painted by Image1 and the other angles by ImageR; the one not in use must be
    // hidden or it could cover the picture.
    vx::TRotateImage* shown = c.angle == 0 ? form().Image1() : form().ImageR();
    EXPECT_FALSE(shown->isHidden());
    EXPECT_TRUE((c.angle == 0 ? form().ImageR() : form().Image1())->isHidden());
    ExpectBlocks(shown->grab().toImage(), c.angle, c.lr, c.tb);
    // The control holds the frame as decoded, in the screen's format: the
    // mirror, the turn and the one scaling to the screen happen while painting.
    EXPECT_EQ(shown->Picture().size(), QSize(40, 20));
    EXPECT_EQ(shown->Picture().format(), QImage::Format_RGB32);
  }
}

TEST_F(NoCameraTest, PictureAreaFollowsFrameRatioAndRotation) {
  dialog->show();
  const QSize bord = form().paBord()->size();
  // Until a frame has told its size, the area keeps a ratio of 2 to 3. The 40 x 20 frame below
  // then brings it to 20 / 40 = 0.5.
  EXPECT_NEAR(double(form().paImx()->height()) / form().paImx()->width(), 2.0 / 3, 0.01);
  Feed(*dialog, vx::encodeJpeg(BlockFrame(), 90));  // 40 x 20
  ASSERT_TRUE(form().FPreviewSizeSet());
  EXPECT_EQ(form().FPreviewW(), 40);
  EXPECT_EQ(form().FPreviewH(), 20);
  EXPECT_NEAR(double(form().paImx()->height()) / form().paImx()->width(), 0.5, 0.01);
  dialog->DoSetRotate(90);
  const QRect portrait = form().paImx()->geometry();
  EXPECT_GT(portrait.height(), portrait.width());
  EXPECT_EQ(portrait.height(), bord.height());
  // An odd number of spare pixels cannot be halved, so one pixel of difference is allowed: 401
  // spare pixels give a left edge of 200, and 200 * 2 misses 401 by 1.
  EXPECT_LE(qAbs(portrait.left() * 2 + portrait.width() - bord.width()), 1);  // centred
  EXPECT_EQ(settings().laAng()->text(), QStringLiteral("90 °"));
  dialog->DoSetRotate(-90);  // rotating left from 0
  EXPECT_EQ(settings().AngleTag(), 270);
  dialog->DoSetRotate(180);
  EXPECT_GT(form().paImx()->width(), form().paImx()->height());
  // Angles are brought into range, but a full turn stays 360 and does not become 0. The picture is
  // upright again, yet ImageR still paints it because the angle is not 0.
  dialog->DoSetRotate(720);
  EXPECT_EQ(settings().AngleTag(), 360);
  EXPECT_FALSE(form().ImageR()->isHidden());
  EXPECT_GT(form().paImx()->width(), form().paImx()->height());
}

TEST_F(CaptureDialogTest, ReleaseDownloadsIntoTheFileAndCloses) {
  QTemporaryDir dir;
  state.picturePath = dir.filePath(QStringLiteral("a.jpg"));
  {
    // An older picture already has the name, so the test also shows that a release replaces it.
    QFile old(state.picturePath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
  }
  OpenLiveView();
  dialog->show();
  form().btRelClick();
  ASSERT_TRUE(WaitFor([&] { return dialog->result() == 1; }, 15000))
      << state.lastError.toStdString();
  QFile file(state.picturePath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // FF D8 opens a JPEG file, so the old text is gone and a picture has taken its place.
  EXPECT_TRUE(file.read(2) == QByteArray("\xFF\xD8", 2));
  // Hidden files are listed too: a temporary file left behind by the download would show up here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.jpg"});
  EXPECT_FALSE(dialog->Controller().Flags().liveView);  // live view stopped before the release
  EXPECT_TRUE(log.contains(QStringLiteral("RemoteEventCallbackReleaseImageReady")));
  EXPECT_TRUE(log.contains(QStringLiteral("FPicturesToReceive :1")));
}

TEST_F(CaptureDialogTest, RefusedReleaseLeavesDialogOpenWithText) {
  OpenLiveView();
  // Commands 0 and 4 both fail, so the release cannot get through by way of either.
  sim.SetFault("EdsSendCommand", 0, 0x81, 1, 0);
  sim.SetFault("EdsSendCommand", 4, 0x81, 1, 0);
  dialog->show();
  form().btRelClick();
  EXPECT_TRUE(state.lastError.startsWith(QStringLiteral("Fjärrstyrning upphörde: ")))
      << state.lastError.toStdString();
  EXPECT_FALSE(dialog->Controller().Flags().active);  // remote mode closed
  EXPECT_NE(dialog->result(), 1);
  EXPECT_FALSE(dialog->ReleaseInProgress());
}

TEST_F(CaptureDialogTest, FailedDownloadKeepsTheOldFileAndTheDialogOpen) {
  QTemporaryDir dir;
  state.picturePath = dir.filePath(QStringLiteral("b.jpg"));
  {
    QFile old(state.picturePath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
  }
  OpenLiveView();
  sim.SetFault("EdsDownload", -1, 0x81, 1, 0);
  dialog->show();
  form().btRelClick();
  // Waits for the release to end, not for a result: after a failed download the dialog stays open
  // and result 1 would not come.
  ASSERT_TRUE(WaitFor([&] { return !dialog->ReleaseInProgress(); }, 15000));
  EXPECT_FALSE(state.lastError.isEmpty());
  EXPECT_NE(dialog->result(), 1);
  QFile file(state.picturePath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The old content has to survive whole, so the download may not write into the target before it
  // has succeeded.
  EXPECT_EQ(file.readAll(), QByteArray("old picture"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"b.jpg"});
}

TEST_F(CaptureDialogTest, CameraWarningIsShownThroughTheMessageThread) {
  // An event of mere information leaves the log empty; the warning after it has to reach the
  // operator.
  dialog->Controller().HandleCameraEvent({vx::EventSeverityInfo, vx::EventDialChanged});
  EXPECT_TRUE(log.isEmpty());
  dialog->Controller().HandleCameraEvent({vx::EventSeverityWarning, vx::EventBatteryLevelWeak});
  // The box is raised through the message thread and not inside the call above, so its arrival has
  // to be waited for.
  ASSERT_TRUE(WaitFor([&] { return !boxes.shown.isEmpty(); }, 4000));
  EXPECT_EQ(boxes.shown.first().caption, QStringLiteral("Camera event-Låg batterinivå"));
  EXPECT_EQ(boxes.shown.first().text, QStringLiteral("Kameravarning"));
  EXPECT_EQ(boxes.shown.first().flags, 48u);
}

TEST_F(CaptureDialogTest, AutofocusRunEndsByItsTimerOnReleaseAndOnClosing) {
  OpenLiveView();
  // UpdateButtons reads this flag when it decides on btAF, so it is set first, from the camera's
  // own answer.
  form().FCanAF() = dialog->Controller().StopAutoFocus(true);
  dialog->show();
  form().UpdateButtons();
  ASSERT_TRUE(form().btAF()->isEnabled());
  // Keeps the autofocus and shutter commands in their order, cut down to command and parameter. A
  // line such as "EdsSendCommand(camera#2, 0x00000102, 1) -> ..." becomes "0x00000102, 1)", where
  // 1 starts a run and 0 ends it.
  const auto afCommands = [&] {
    QStringList out;
    for (const QString& line : sim.Calls(QStringLiteral("EdsSendCommand")))
      if (line.contains(QStringLiteral("0x00000102, ")) ||
          line.contains(QStringLiteral("0x00000000, 0)")))
        out << line.section(u',', 1, 2).section(QStringLiteral(" ->"), 0, 0).trimmed();
    return out;
  };
  // The run ends by itself: the 8-second timer stops it.
  sim.ClearJournal();
  form().btAF()->click();
  EXPECT_TRUE(dialog->Controller().AutoFocusing());
  EXPECT_TRUE(form().timAutoFocusDone().isActive());
  EXPECT_EQ(form().timAutoFocusDone().interval(), 8000);
  // Stands in for the 8 seconds passing; the checks above have shown that the timer runs with that
  // interval.
  form().timAutoFocusDoneTimer();
  EXPECT_FALSE(dialog->Controller().AutoFocusing() || form().timAutoFocusDone().isActive());
  EXPECT_EQ(afCommands(), (QStringList{"0x00000102, 1)", "0x00000102, 0)"}));
  // Closing during a run ends it first.
  sim.ClearJournal();
  form().btAF()->click();
  form().btCancel()->click();
  // Cancelling gives result 2, while a stored picture gives 1.
  EXPECT_EQ(dialog->result(), 2);
  EXPECT_FALSE(dialog->Controller().AutoFocusing());
  EXPECT_EQ(afCommands(), (QStringList{"0x00000102, 1)", "0x00000102, 0)"}));
  // A release during a run ends it before the shutter.
  ASSERT_TRUE(dialog->Controller().SwitchLiveView(true));
  dialog->show();
  sim.ClearJournal();
  form().btAF()->click();
  form().btRelClick();
  // The order matters: the run has to be ended before the shutter command is sent.
  EXPECT_EQ(afCommands(), (QStringList{"0x00000102, 1)", "0x00000102, 0)", "0x00000000, 0)"}));
}

// A camera whose focus mode, property 0x404, stands at 3, which the mode box shows as "Manual
// focus" once the camera has been probed.
class ManualFocusCameraTest : public DialogFixture {
 protected:
  ManualFocusCameraTest() {
    scenario = QStringLiteral(R"({"cameras": [{"model": "Canon EOS MF", "liveView": true,
        "properties": {"0x404": {"value": [3], "allowed": [0, 1, 2, 3]}}}]})");
  }
};

TEST_F(ManualFocusCameraTest, ManualFocusModeDisablesAutofocus) {
  OpenLiveView();
  form().FCanAF() = dialog->Controller().StopAutoFocus(true);
  ASSERT_TRUE(form().FCanAF());
  // Before the probe the AF mode box is empty and disabled: it blocks nothing.
  form().UpdateButtons();
  ASSERT_FALSE(settings().Combo(QStringLiteral("AFMode"))->isEnabled());
  EXPECT_TRUE(form().btAF()->isEnabled());
  // After the probe the box shows the camera's manual focus.
  ASSERT_TRUE(dialog->Controller().OpenRemote(true));
  // No UpdateButtons call follows, so the probe and this refresh have to disable btAF by
  // themselves. The buttons that drive the lens stay enabled, as they do not depend on autofocus.
  form().UpdateComboValues();
  ASSERT_EQ(settings().Combo(QStringLiteral("AFMode"))->currentText(),
            QStringLiteral("Manual focus"));
  EXPECT_TRUE(form().btFocusFar()->isEnabled());
  EXPECT_FALSE(form().btAF()->isEnabled());
  for (const char* mode : {"One-shot AF", "AI Servo AF", "AI Focus AF"}) {
    settings().Combo(QStringLiteral("AFMode"))->setCurrentText(QString::fromLatin1(mode));
    form().UpdateButtons();
    EXPECT_TRUE(form().btAF()->isEnabled()) << mode;
  }
}

TEST_F(NoCameraTest, MirroredFrameWithAWhiteCornerIsStillShownMirrored) {
  dialog->show();
  QImage frame = BlockFrame();
  // Mirroring sends column x to 39 - x, so columns 30 to 39 land on 9 to 0 and white covers the
  // corner pixel. The painting must not depend on that pixel's colour.
  for (int y = 0; y < 10; ++y)
    for (int x = 30; x < 40; ++x) frame.setPixel(x, y, qRgb(255, 255, 255));  // lands at (0, 0)
  settings().ckMirror()->setChecked(true);
  Feed(*dialog, vx::encodeJpeg(frame, 100));
  const QImage shown = form().Image1()->grab().toImage();
  ASSERT_FALSE(shown.isNull());
  // Scales frame coordinates to the size of the control: on a grab of 400 x 200, at(35, 15) reads
  // pixel (350, 150).
  const auto at = [&](int x, int y) {  // frame coordinates on the stretched control
    return shown.pixel(x * shown.width() / 40, y * shown.height() / 20);
  };
  EXPECT_TRUE(Near(at(35, 15), BlockColour(0, 1)));  // the left-bottom block, now right
  EXPECT_TRUE(Near(at(5, 5), qRgb(255, 255, 255)));
}

TEST_F(CaptureDialogTest, SecondTriggerWhileWaitingForThePictureIsIgnoredForABoundedTime) {
  QTemporaryDir dir;
  state.picturePath = dir.filePath(QStringLiteral("d.jpg"));
  // The fake clock is declared before the guard that installs it, so it outlives the guard, and
  // both are in place before the release notes its starting time.
  FakeClock fake;
  vx::ScopedClock clock(fake);
  OpenLiveView();
  dialog->show();
  sim.ClearJournal();
  const auto shutters = [&] {
    return sim.Calls(QStringLiteral("EdsSendCommand"))
        .filter(QStringLiteral("0x00000000, 0)"))
        .size();
  };
  form().btRelClick();  // no events run: the picture cannot have arrived yet
  ASSERT_TRUE(dialog->ReleaseInProgress());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key at once without running the event loop, so the picture still cannot
  // arrive between the triggers.
  QCoreApplication::sendEvent(dialog.get(), &enter);
  form().btRelClick();
  EXPECT_EQ(shutters(), 1);
  // A camera that never reports the picture does not lock the release for good.
  fake.advance(vx::TdlgCanonEosSDK::kPictureWaitMs);
  // Advancing by exactly the waiting time is enough for a new release to be accepted; the limit
  // itself no longer blocks.
  form().btRelClick();
  EXPECT_EQ(shutters(), 2);
  EXPECT_TRUE(WaitFor([&] { return dialog->result() == 1; }, 15000))
      << state.lastError.toStdString();
}

// The item handles the camera offered its pictures with, in order.
QStringList OfferedPictures(SimControl& sim) {
  // Matches events reported by the camera, not calls made to it. "->ObjectEvent(0x00000208,
  // item#7)" yields "item#7".
  static const QRegularExpression re(QStringLiteral(R"(^->ObjectEvent\(0x0*208, (item#\d+)\))"));
  QStringList items;
  for (const QString& line : sim.Journal())
    if (const auto m = re.match(line); m.hasMatch()) items << m.captured(1);
  return items;
}

// The first picture offered since the journal was cleared was completed and
// released without a download; the second one was downloaded.
void ExpectFirstConsumedAndSecondDownloaded(SimControl& sim) {
  // A failed ASSERT in here leaves this helper but not the test that called it. The journal must
  // have been cleared before the first of the two releases.
  const QStringList offered = OfferedPictures(sim);
  ASSERT_EQ(offered.size(), 2) << sim.Journal().join(u'\n').toStdString();
  // The brackets around the handle make the match exact: without the closing one, item#1 would
  // also be found in item#12.
  for (const char* call : {"EdsDownloadComplete", "EdsRelease"})
    EXPECT_EQ(sim.Calls(QLatin1String(call)).filter(u'(' + offered[0] + u')').size(), 1) << call;
  // The picture given up still has its EdsDownloadComplete call, so a size of 1 relies on Calls
  // matching the whole function name.
  const QStringList downloads = sim.Calls(QStringLiteral("EdsDownload"));
  ASSERT_EQ(downloads.size(), 1) << downloads.join(u'\n').toStdString();
  EXPECT_TRUE(downloads[0].startsWith(QStringLiteral("EdsDownload(") + offered[1] + u','))
      << downloads[0].toStdString();
}

// A picture whose download cannot even start (its name does not fit, its folder
// went away) is still taken off the camera's list: the next release stores its
// own picture, not the one left over.
TEST_F(CaptureDialogTest, PictureThatCannotBeStoredIsConsumedAndTheNextReleaseStoresItsOwn) {
  vx::ScopedUnattendedMode attended(false);  // the dialog stays open for another try
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("e.jpg"));
  const QString folderless = dir.filePath(QStringLiteral("gone/e.jpg"));
  // With its ending the name has 304 characters, more than the 255 bytes common Linux file systems
  // allow for one name.
  const QString tooLong = dir.filePath(QString(300, u'n') + QStringLiteral(".jpg"));
  OpenLiveView();
  for (const QString& refused : {tooLong, folderless}) {
    SCOPED_TRACE(refused.size());
    // The first round ends with result 1. Left standing, it would satisfy the second round's wait
    // for the stored picture at once.
    dialog->setResult(0);
    dialog->show();
    sim.ClearJournal();
    state.picturePath = refused;
    form().btRelClick();
    ASSERT_TRUE(WaitFor([&] { return !dialog->ReleaseInProgress(); }, 15000));
    ASSERT_FALSE(state.lastError.isEmpty());
    ASSERT_TRUE(dialog->isVisible());
    state.picturePath = good;
    form().btRelClick();
    ASSERT_TRUE(WaitFor([&] { return dialog->result() == 1; }, 15000))
        << state.lastError.toStdString();
    ExpectFirstConsumedAndSecondDownloaded(sim);
    EXPECT_TRUE(QFile::exists(good));
  }
}

// Remote mode closed before the camera reported the picture: it is not
// downloaded, and not left for the next release either.
TEST_F(CaptureDialogTest, PictureReportedAfterRemoteModeClosedIsConsumed) {
  vx::ScopedUnattendedMode attended(false);
  QTemporaryDir dir;
  state.picturePath = dir.filePath(QStringLiteral("e.jpg"));
  OpenLiveView();
  dialog->show();
  sim.ClearJournal();
  // Taking the picture and closing remote mode follow each other without the event loop running,
  // so the report of the picture finds remote mode closed.
  ASSERT_TRUE(dialog->Controller().TakePicture());
  ASSERT_TRUE(dialog->Controller().CloseRemote());
  const QString nearly = QStringLiteral("Exception, nearly. mReleaseProcessActive");
  ASSERT_TRUE(WaitFor([&] { return boxes.Count(nearly) == 1; }, 15000));
  form().btRelClick();  // opens remote mode again
  ASSERT_TRUE(WaitFor([&] { return dialog->result() == 1; }, 15000))
      << state.lastError.toStdString();
  ExpectFirstConsumedAndSecondDownloaded(sim);
}

TEST_F(CaptureDialogTest, ReleaseThatCannotOpenRemoteModeShowsFelAndItsText) {
  OpenLiveView();
  // With remote mode closed, the release has to open it first, and that is the step made to fail
  // below.
  ASSERT_TRUE(dialog->Controller().CloseRemote());
  ASSERT_FALSE(dialog->Controller().Flags().active);
  FakeClock fake;  // the component's retries pass at once
  vx::ScopedClock clock(fake);
  sim.SetFault("EdsSetPropertyData", 0x0B, 0x81, 1, 0);  // opening remote mode raises
  form().btRelClick();
  EXPECT_EQ(boxes.Count(QStringLiteral("fel")), 1);
  EXPECT_EQ(state.lastError,
            QStringLiteral("Misslyckades att öppna kameran när ta bild skulle utföras"));
  EXPECT_FALSE(dialog->ReleaseInProgress());
  // Live view cannot be switched on either: false, "fel", and the reason kept.
  EXPECT_FALSE(dialog->Controller().SwitchLiveView(true));
  // The count includes the box from the release: one from there and one from this switch make two.
  EXPECT_EQ(boxes.Count(QStringLiteral("fel")), 2);
  // The code given to SetFault, 0x81, reappears here in its eight-digit form, so the camera's own
  // reason was kept.
  EXPECT_TRUE(state.lastError.contains(QStringLiteral("0x00000081")))
      << state.lastError.toStdString();
}

TEST_F(CaptureDialogTest, FailedLiveViewStartLeavesItsReason) {
  ASSERT_TRUE(dialog->Controller().OpenRemote(false));
  FakeClock fake;
  vx::ScopedClock clock(fake);
  // Property 0x501 is what switches live view, so remote mode is open and working when the start
  // fails.
  sim.SetFault("EdsSetPropertyData", 0x501, 0x81, 1, 0);
  EXPECT_FALSE(dialog->Controller().SwitchLiveView(true));
  EXPECT_FALSE(dialog->Controller().Flags().liveView);
  EXPECT_FALSE(state.lastError.isEmpty());
}

TEST_F(CaptureDialogTest, NotificationsThatDoNotCloseTheDialog) {
  vx::ScopedUnattendedMode attended(false);  // a person may still retry
  QTemporaryDir dir;
  state.picturePath = dir.filePath(QStringLiteral("e.jpg"));
  OpenLiveView();
  dialog->show();
  vx::AdditionNotifyRemoteEventType thumbnail;
  thumbnail.TypeOfPicture = vx::TypeOfPictureThumbnail;
  // Events are handed to the controller directly, with no picture taken. A thumbnail raises its
  // own counter, and the pictures' counter, which belongs to a release, stays at 0.
  dialog->Controller().HandleRemoteEvent(vx::RemoteEventCallbackReleaseImageReady, thumbnail);
  EXPECT_EQ(dialog->Controller().ThumbnailsToReceive(), 1);
  EXPECT_EQ(dialog->Controller().PicturesToReceive(), 0);
  EXPECT_TRUE(log.contains(QStringLiteral("FThumbnailsToReceive :1")));
  // A picture reported after remote mode was closed: the developer box, no file.
  ASSERT_TRUE(dialog->Controller().CloseRemote());
  vx::AdditionNotifyRemoteEventType picture;
  picture.TypeOfPicture = vx::TypeOfPicturePicture;
  dialog->Controller().HandleRemoteEvent(vx::RemoteEventCallbackReleaseImageReady, picture);
  EXPECT_EQ(boxes.Count(QStringLiteral("Exception, nearly. mReleaseProcessActive")), 1);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->result(), 1);
}

TEST_F(CaptureDialogTest, FreeingStopsLiveViewThenEndsTheSession) {
  OpenLiveView();
  sim.ClearJournal();
  // Destroys the dialog while the simulator lives on, so the calls made during destruction can be
  // read afterwards.
  dialog.reset();
  const QStringList journal = sim.Journal();
  // Gives the place of the first journal line with this start, or -1 if there is none.
  const auto at = [&](const QString& start) {
    for (int i = 0; i < journal.size(); ++i)
      if (journal[i].startsWith(start)) return i;
    return -1;
  };
  const int liveViewOff = at(QStringLiteral("EdsSetPropertyData(camera#2, 0x00000501, 0, 4=0)"));
  const int session = at(QStringLiteral("EdsCloseSession("));
  const int terminate = at(QStringLiteral("EdsTerminateSDK("));
  // Checking the first place against 0 covers the others as well: a missing call gives -1, which
  // cannot be greater than a place that was found.
  EXPECT_GE(liveViewOff, 0) << journal.join('\n').toStdString();
  EXPECT_GT(session, liveViewOff);
  EXPECT_GT(terminate, session);
}

}  // namespace
}  // namespace vxtest
