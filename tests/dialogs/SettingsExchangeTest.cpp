// The camera settings string: building it from the camera and the settings
// dialog, applying it to both, the combos filled from what the camera supports,
// and the settings dialog opened, accepted or rolled back.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <atomic>

#include "SettingsFixture.h"
#include "dialogs/RotateImage.h"
#include "platform/Clock.h"
#include "util/lumutils.h"

using namespace vx;

namespace vxtest {
namespace {

using SettingsExchange = SettingsFixture;

QStringList Keys(const QString& list) {
  QStringList keys;
  for (const QString& entry : list.split(u'\t')) keys << entry.section(u'=', 0, 0);
  return keys;
}

TEST_F(SettingsExchange, AppliedStringIsHeldByTheCameraAndBuiltBack) {
  OpenRemote(true);
  const QString applied = QStringLiteral(
      "Quality=Normal\tSize=Small\tMeteringMode=Spot\tAFMode=AI Servo AF\tWB=Daylight\t"
      "ColorSpace=AdobeRGB\tISO=400\tAV=8.0\tTV=1/250\tExpComp=+1.00");
  dialog->ApplySettingsString(applied);
  EXPECT_TRUE(state.settingsSent);
  // The camera itself holds the values (read past the plug-in).
  EXPECT_EQ(CameraProperty(kPropWhiteBalance), 1u);   // daylight
  EXPECT_EQ(CameraProperty(kPropIso), 0x58u);         // 400
  EXPECT_EQ(CameraProperty(kPropAv), 0x38u);          // 8.0
  EXPECT_EQ(CameraProperty(kPropQuality) >> 24, 2u);  // small
  // The combos show what the camera holds; the built string gives it back.
  form().UpdateComboValues();
  const QString built = dialog->BuildSettingsString();
  for (const QString& entry : applied.split(u'\t'))
    EXPECT_TRUE(built.split(u'\t').contains(entry))
        << entry.toStdString() << " in " << built.toStdString();
  EXPECT_EQ(settings().Combo(QStringLiteral("WB"))->currentText(), QStringLiteral("Daylight"));
  EXPECT_EQ(Keys(built).mid(0, 10), (QStringList{"Quality", "Size", "MeteringMode", "AFMode", "WB",
                                                 "ColorSpace", "ISO", "AV", "TV", "ExpComp"}));
  for (const char* label : {"start - ", "start2 - ", "done - ", "done2 - "})
    EXPECT_EQ(log.filter(QStringLiteral("Set Camera Settings: ") + QLatin1String(label)).size(), 1)
        << label;
}

TEST_F(SettingsExchange, CameraPartIsSentOnceUntilTheFlagIsCleared) {
  OpenRemote(false);
  dialog->ApplySettingsString(QStringLiteral("WB=Cloudy"));
  ASSERT_EQ(CameraProperty(kPropWhiteBalance), 2u);
  dialog->ApplySettingsString(QStringLiteral("WB=Daylight\tDelay=4"));
  EXPECT_EQ(CameraProperty(kPropWhiteBalance), 2u);  // not sent again
  EXPECT_EQ(state.delaySeconds, 4);                  // the dialog's part is applied
  state.settingsSent = false;
  dialog->ApplySettingsString(QStringLiteral("WB=Daylight"));
  EXPECT_EQ(CameraProperty(kPropWhiteBalance), 1u);
  EXPECT_EQ(state.delaySeconds, 0);
}

TEST_F(SettingsExchange, KeysAndValuesMatchWithoutRegardToCase) {
  OpenRemote(false);
  dialog->ApplySettingsString(QStringLiteral("quality=normal\tSIZE=medium\twb=cLoUdY"));
  const uint32_t lower = CameraProperty(kPropQuality);
  EXPECT_EQ(CameraProperty(kPropWhiteBalance), 2u);
  state.settingsSent = false;
  dialog->ApplySettingsString(QStringLiteral("Quality=Fine\tSize=Large"));
  ASSERT_NE(CameraProperty(kPropQuality), lower);
  state.settingsSent = false;
  dialog->ApplySettingsString(QStringLiteral("Quality=Normal\tSize=Medium"));
  EXPECT_EQ(CameraProperty(kPropQuality), lower);
}

TEST_F(SettingsExchange, UnknownTextsLeaveTheCameraUnchanged) {
  OpenRemote(false);
  const uint32_t quality = CameraProperty(kPropQuality);
  sim.ClearJournal();
  dialog->ApplySettingsString(QStringLiteral("Quality=Grainy\tSize=Huge\tWB=Moonlight\tISO=7"));
  EXPECT_EQ(CameraProperty(kPropQuality), quality);
  EXPECT_EQ(CameraProperty(kPropWhiteBalance), 0u);
  // Only the drive mode (single frame) is written.
  const QStringList writes = sim.Calls(QStringLiteral("EdsSetPropertyData"));
  ASSERT_EQ(writes.size(), 1) << writes.join(u'\n').toStdString();
  EXPECT_TRUE(writes[0].contains(QStringLiteral("0x00000401"))) << writes[0].toStdString();
}

// Before the probe the AF mode and ISO live in their combos' hints: applying a
// string puts there what it sent, so the string built from them gives it back.
TEST_F(SettingsExchange, HintsHoldTheAfModeAndIsoThatWereSent) {
  OpenRemote(false);
  ASSERT_FALSE(dialog->Controller().Flags().probeDone);
  dialog->ApplySettingsString(QStringLiteral("ISO=400\tAFMode=ai focus af"));
  EXPECT_EQ(CameraProperty(kPropIso), 0x58u);
  EXPECT_EQ(CameraProperty(kPropAfMode), 2u);  // AI Focus
  const QString built = dialog->BuildSettingsString();
  EXPECT_EQ(GetValue(QStringLiteral("ISO"), built), QStringLiteral("400"));
  EXPECT_EQ(GetValue(QStringLiteral("AFMode"), built), QStringLiteral("AI Focus AF"));
  EXPECT_EQ(form().GetComboValue(QStringLiteral("AFMode")), QStringLiteral("AI Focus AF"));
  // What is not sent leaves the hints alone: the camera part once sent, or
  // texts that no table knows.
  dialog->ApplySettingsString(QStringLiteral("ISO=800\tAFMode=Manual focus"));
  state.settingsSent = false;
  dialog->ApplySettingsString(QStringLiteral("ISO=7\tAFMode=Sideways"));
  EXPECT_EQ(CameraProperty(kPropIso), 0x58u);
  EXPECT_EQ(form().GetComboValue(QStringLiteral("ISO")), QStringLiteral("400"));
  EXPECT_EQ(form().GetComboValue(QStringLiteral("AFMode")), QStringLiteral("AI Focus AF"));
}

TEST_F(SettingsExchange, AngleOfTheStringRotatesTheLiveView) {
  OpenRemote(false);
  ASSERT_TRUE(state.viewfinderSupported);
  const struct {
    const char* settings;
    int angle;
  } cases[] = {{"Angle=90", 90}, {"Angle=abc", 359}, {"Angle=270\tMirror=1", 270}, {"", 270}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    dialog->ApplySettingsString(QString::fromLatin1(c.settings));
    EXPECT_EQ(settings().AngleTag(), c.angle);
  }
  // Mirror only for exactly "1"; the last string had none.
  EXPECT_FALSE(settings().ckMirror()->isChecked());
  dialog->ApplySettingsString(QStringLiteral("Mirror=1"));
  EXPECT_TRUE(settings().ckMirror()->isChecked());
  dialog->ApplySettingsString(QStringLiteral("Mirror=yes"));
  EXPECT_FALSE(settings().ckMirror()->isChecked());
}

TEST_F(SettingsExchange, StringWithoutAngleLeavesTheAngleAtZero) {
  OpenRemote(false);
  dialog->ApplySettingsString(QStringLiteral("WB=Auto\tDelay=abc"));
  EXPECT_EQ(settings().AngleTag(), 0);
  EXPECT_EQ(settings().laAng()->text(), QStringLiteral("0 °"));
  EXPECT_EQ(state.delaySeconds, 0);
}

TEST_F(SettingsExchange, BuiltStringHasNoZeroKeysAndNoTrailingTab) {
  OpenRemote(false);
  const QString plain = dialog->BuildSettingsString();
  EXPECT_FALSE(plain.endsWith(u'\t'));
  for (const char* key : {"AfterMode", "Delay", "Angle", "Mirror", "Skin"})
    EXPECT_FALSE(HasKey(QString::fromLatin1(key), plain)) << key;
  EXPECT_TRUE(HasKey(QStringLiteral("Width"), plain));
  EXPECT_EQ(GetValue(QStringLiteral("Quality"), plain), QStringLiteral("Fine"));
  // Before the probe, ISO is the hint of its combo.
  EXPECT_EQ(GetValue(QStringLiteral("ISO"), plain), QStringLiteral("100"));

  state.afterMode = 2;
  state.delaySeconds = 3;
  dialog->DoSetRotate(180);
  settings().ckMirror()->setChecked(true);
  const QString set = dialog->BuildSettingsString();
  EXPECT_FALSE(set.endsWith(u'\t'));
  EXPECT_EQ(Keys(set).mid(qsizetype(vx::CameraSettings().size())),
            (QStringList{"AfterMode", "Delay", "Angle", "Mirror", "Width", "Height"}));
  EXPECT_EQ(GetValue(QStringLiteral("AfterMode"), set), QStringLiteral("2"));
  EXPECT_EQ(GetValue(QStringLiteral("Delay"), set), QStringLiteral("3"));
  EXPECT_EQ(GetValue(QStringLiteral("Angle"), set), QStringLiteral("180"));
  EXPECT_EQ(GetValue(QStringLiteral("Mirror"), set), QStringLiteral("1"));
}

TEST_F(SettingsExchange, HeightCountsTheHiddenButtonRowInSettingsOnlyAndAutomaticMode) {
  OpenRemote(false);
  dialog->show();
  const int before = dialog->frameGeometry().height();
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    state.settingsOnly = mode == 1;
    form().FAuto() = mode == 2;
    dialog->HideButtonRow();
    ASSERT_LT(dialog->frameGeometry().height(), before);
    const int reported = GetIntValue(QStringLiteral("Height"), dialog->BuildSettingsString(), -1);
    EXPECT_EQ(reported, mode == 0 ? dialog->frameGeometry().height() : before);
  }
}

TEST_F(SettingsExchange, WindowSizeIsAppliedOnlyWhenPositive) {
  OpenRemote(false);
  dialog->show();
  dialog->ApplySettingsString(QStringLiteral("Width=700\tHeight=520"));
  EXPECT_EQ(dialog->frameGeometry().size(), QSize(700, 520));
  const struct {
    const char* settings;
    QSize size;
  } cases[] = {{"Width=0\tHeight=-40", {700, 520}},
               {"Width=abc", {700, 520}},
               {"Height=600", {700, 600}},
               {"Width=-1\tHeight=500", {700, 500}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    dialog->ApplySettingsString(QString::fromLatin1(c.settings));
    EXPECT_EQ(dialog->frameGeometry().size(), c.size);
  }
  // Beyond the screen: the screen's size, not a window of gigabytes.
  const QSize screen = dialog->screen()->availableGeometry().size();
  dialog->ApplySettingsString(QStringLiteral("Width=40000\tHeight=40000"));
  EXPECT_EQ(dialog->frameGeometry().size(), screen);
  dialog->ApplySettingsString(QStringLiteral("Width=700\tHeight=500"));
  const QString built = dialog->BuildSettingsString();
  EXPECT_EQ(GetValue(QStringLiteral("Width"), built), QStringLiteral("700"));
  EXPECT_EQ(GetValue(QStringLiteral("Height"), built), QStringLiteral("500"));
}

TEST_F(SettingsExchange, SkinNamesThatAreNoPlainNamesShowTheNormalWindow) {
  // A layout beside the skin folder, reachable only through "..".
  QTemporaryDir module;
  QDir(module.path()).mkdir(QStringLiteral("Canon_EOS_SDK_Skin"));
  QFile outside(module.filePath(QStringLiteral("outside.vxb")));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.write("not a layout\n");
  outside.close();
  vx::setModuleFolderOverride(module.path() + u'/');
  OpenRemote(false);
  for (const QString& name :
       {QStringLiteral("../outside"), QStringLiteral("..\\outside"), module.filePath("outside"),
        QStringLiteral("C:outside"), QStringLiteral(".."), QStringLiteral(" "),
        QStringLiteral("nosuchskin")}) {
    SCOPED_TRACE(name.toStdString());
    dialog->ApplySettingsString(QStringLiteral("Skin=") + name + QStringLiteral("\tWidth=640"));
    EXPECT_TRUE(dialog->Skin().Current().isEmpty());
    EXPECT_TRUE(form().paSkin()->isHidden());
    EXPECT_FALSE(HasKey(QStringLiteral("Skin"), dialog->BuildSettingsString()));
    EXPECT_EQ(dialog->frameGeometry().width(), 640);  // the normal window's size applies
  }
  EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.first().text.toStdString();
  vx::setModuleFolderOverride(moduleDir() + u'/');
}

TEST_F(SettingsExchange, RawOnlyCameraGetsAnEmptyEnabledQualityCombo) {
  sim.Reset();
  ASSERT_EQ(sim.LoadScenario(R"({"cameras": [{"model": "Canon EOS RAW", "newProtocol": true,
      "liveView": true, "properties": {"0x100": {"value": ["0x00640F0F"],
      "allowed": ["0x00640F0F"]}}}]})"),
            0u);
  OpenRemote(true);
  QComboBox* quality = settings().Combo(QStringLiteral("Quality"));
  EXPECT_TRUE(quality->isEnabled());
  EXPECT_EQ(quality->count(), 0);
  EXPECT_EQ(form().FCameraRemoteSettings().value(QStringLiteral("Quality")), QList<int>{5});
  EXPECT_EQ(GetValue(QStringLiteral("Quality"), dialog->BuildSettingsString()),
            QStringLiteral("RAW"));
  // No selection in the quality combo: the pair sends nothing for quality,
  // so the camera's quality is not written.
  sim.ClearJournal();
  form().SetCameraValues(QStringLiteral("Quality"));
  EXPECT_TRUE(sim.Calls(QStringLiteral("EdsSetPropertyData")).filter("0x00000100").isEmpty());
  EXPECT_EQ(CameraProperty(kPropQuality), 0x00640F0Fu);
}

TEST_F(SettingsExchange, CameraWithOneAfModeGetsAnEmptyDisabledCombo) {
  sim.Reset();
  ASSERT_EQ(sim.LoadScenario(R"({"cameras": [{"model": "Canon EOS MF", "newProtocol": true,
      "liveView": true, "properties": {"0x404": {"value": [3], "allowed": [3]}}}]})"),
            0u);
  OpenRemote(true);
  QComboBox* af = settings().Combo(QStringLiteral("AFMode"));
  EXPECT_FALSE(af->isEnabled());
  EXPECT_EQ(af->count(), 0);
  EXPECT_EQ(form().FCameraRemoteSettings().value(QStringLiteral("AFMode")), QList<int>{4});
  // Autofocus is then not blocked by the AF mode.
  form().FCanAF() = true;
  form().UpdateButtons();
  EXPECT_TRUE(form().btAF()->isEnabled());
}

TEST_F(SettingsExchange, CombosListTheSupportedValuesInCodeOrder) {
  OpenRemote(true);
  form().UpdateComboValues();
  EXPECT_TRUE(dialog->Controller().Flags().probeDone);
  vx::SettingsDialogProbe s = settings();
  QStringList quality, af;
  for (int i = 0; i < s.Combo(QStringLiteral("Quality"))->count(); ++i)
    quality << s.Combo(QStringLiteral("Quality"))->itemText(i);
  for (int i = 0; i < s.Combo(QStringLiteral("AFMode"))->count(); ++i)
    af << s.Combo(QStringLiteral("AFMode"))->itemText(i);
  EXPECT_EQ(quality, (QStringList{"Normal", "Fine"}));  // RAW enables but is not listed
  EXPECT_EQ(form().FCameraRemoteSettings().value(QStringLiteral("Quality")), (QList<int>{2, 3, 5}));
  EXPECT_EQ(af, (QStringList{"One-shot AF", "AI Servo AF", "AI Focus AF", "Manual focus"}));
  EXPECT_EQ(s.Combo(QStringLiteral("Quality"))->currentText(), QStringLiteral("Fine"));
  EXPECT_EQ(s.Combo(QStringLiteral("ISO"))->currentText(), QStringLiteral("100"));
  EXPECT_EQ(s.laImageMode()->text(), form().FImageMode());
  EXPECT_FALSE(form().FImageMode().isEmpty());
  // Selecting in code sends nothing: only a user's choice reaches the camera.
  sim.ClearJournal();
  form().UpdateComboValues();
  form().GetCameraValues();
  EXPECT_TRUE(sim.Calls(QStringLiteral("EdsSetPropertyData")).isEmpty());
}

TEST_F(SettingsExchange, ChoosingSizeSendsQualityAndSizeTogetherButNeverTheAfMode) {
  OpenRemote(true);
  form().UpdateComboValues();
  sim.ClearJournal();
  ASSERT_TRUE(ChooseItem(settings().Combo(QStringLiteral("Size")), QStringLiteral("Small")));
  EXPECT_EQ(CameraProperty(kPropQuality) >> 24, 2u);          // small
  EXPECT_EQ((CameraProperty(kPropQuality) >> 16) & 0xF, 3u);  // still fine
  ASSERT_TRUE(
      ChooseItem(settings().Combo(QStringLiteral("AFMode")), QStringLiteral("AI Servo AF")));
  EXPECT_TRUE(sim.Calls(QStringLiteral("EdsSetPropertyData")).filter("0x00000404").isEmpty());
  EXPECT_TRUE(settings()->Changed());
}

TEST_F(SettingsExchange, AValueThatCannotBeSentIsShownOnceAndIsNoChange) {
  OpenRemote(true);
  form().UpdateComboValues();
  // Remote mode ended under the open settings (a refused release closes it).
  ASSERT_TRUE(dialog->Controller().CloseRemote());
  const int before = boxes.shown.size();
  // The choice is the user's, in the combo's own signal: nothing may leave it.
  EXPECT_NO_THROW(ChooseItem(settings().Combo(QStringLiteral("Size")), QStringLiteral("Small")));
  EXPECT_EQ(boxes.shown.size(), before + 1);
  EXPECT_EQ(boxes.Count(QStringLiteral("Camera not in remote mode")), 1);
  EXPECT_FALSE(settings()->Changed());
  ASSERT_TRUE(dialog->Controller().OpenRemote(true));
  ASSERT_TRUE(ChooseItem(settings().Combo(QStringLiteral("Size")), QStringLiteral("Small")));
  EXPECT_EQ(CameraProperty(kPropQuality) >> 24, 2u);
  EXPECT_TRUE(settings()->Changed());
}

// Runs like the system clock, but its pauses on the user-interface thread
// take no time and note whether the wait cursor is shown. Never destroyed:
// other threads may still hold it.
class CursorWatchClock final : public vx::Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(skipped_); }
  qint64 monotonicMs() const override { return steady_.elapsed() + skipped_; }
  void sleepMs(int ms) override {
    if (QThread::currentThread() != qApp->thread()) {
      QThread::msleep(ulong(qMax(0, ms)));
      return;
    }
    const QCursor* cursor = QApplication::overrideCursor();
    if (cursor && cursor->shape() == Qt::WaitCursor) waitCursorSeen = true;
    skipped_ += qMax(0, ms);
  }
  std::atomic<bool> waitCursorSeen{false};

 private:
  QElapsedTimer steady_ = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  std::atomic<qint64> skipped_{0};
};

// Opens the settings dialog through ShowSettings and runs the steps in it.
class SettingsDialogRun : public SettingsFixture {
 protected:
  bool Shown() { return settings()->isVisible(); }
  bool Run(const std::function<void()>& inDialog) {
    ModalDriver driver;
    driver.Then([this] { return Shown(); }, inDialog);
    return dialog->ShowSettings();
  }
};

TEST_F(SettingsDialogRun, FirstOpeningProbesWithTheWaitCursorAndFillsTheSkins) {
  QTemporaryDir module;
  QDir(module.path()).mkdir(QStringLiteral("Canon_EOS_SDK_Skin"));
  for (const char* name : {"a.vxb", "b.vxb", "notes.txt"}) {
    QFile f(module.filePath(QStringLiteral("Canon_EOS_SDK_Skin/") + QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  vx::setModuleFolderOverride(module.path() + u'/');
  sim.Reset();
  ASSERT_EQ(sim.LoadScenario(R"({"cameras": [{"model": "Canon EOS 40D", "newProtocol": false,
      "liveView": true}]})"),
            0u);
  OpenRemote(false);
  ASSERT_FALSE(dialog->Controller().Flags().probeDone);
  state.delaySeconds = 4;
  state.afterMode = 1;
  // The older protocol's quality probe pauses on the clock: look at the
  // cursor there.
  static CursorWatchClock watch;
  watch.waitCursorSeen = false;
  vx::setClock(&watch);
  QStringList skins;
  EXPECT_TRUE(Run([&] {
    for (int i = 0; i < settings().cbSkin()->count(); ++i)
      skins << settings().cbSkin()->itemText(i);
    settings().btOK()->click();
  }));
  vx::setClock(nullptr);
  EXPECT_TRUE(watch.waitCursorSeen);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(dialog->Controller().Flags().probeDone);
  ASSERT_EQ(skins.size(), 3);
  EXPECT_EQ(skins[0], QStringLiteral("(Ingenting)"));
  EXPECT_EQ(QSet<QString>(skins.begin() + 1, skins.end()), (QSet<QString>{"a", "b"}));
  EXPECT_EQ(settings().cbSkin()->currentIndex(), 0);
  EXPECT_EQ(settings().cbDelay()->currentText(), QStringLiteral("4 sek"));
  EXPECT_EQ(settings().cbAfterMode()->currentIndex(), 1);
  EXPECT_TRUE(state.settingsChanged);
  // A second opening probes no more and lists the skins once.
  sim.ClearJournal();
  EXPECT_FALSE(Run([&] { settings().btCancel()->click(); }));
  EXPECT_TRUE(sim.Calls(QStringLiteral("EdsGetPropertyDesc")).isEmpty());
  EXPECT_EQ(settings().cbSkin()->count(), 3);
  vx::setModuleFolderOverride(moduleDir() + u'/');
}

TEST_F(SettingsDialogRun, CancelSendsThePreviousWhiteBalanceAgain) {
  OpenRemote(true);
  ASSERT_EQ(CameraProperty(kPropWhiteBalance), 0u);  // auto
  state.settingsSent = true;
  EXPECT_FALSE(Run([&] {
    ASSERT_TRUE(ChooseItem(settings().Combo(QStringLiteral("WB")), QStringLiteral("Daylight")));
    EXPECT_EQ(CameraProperty(kPropWhiteBalance), 1u);  // sent at once
    settings().btCancel()->click();
  }));
  EXPECT_EQ(CameraProperty(kPropWhiteBalance), 0u);
  EXPECT_EQ(settings().Combo(QStringLiteral("WB"))->currentText(), QStringLiteral("Auto"));
  EXPECT_TRUE(state.settingsSent);  // sent again by the rollback
  EXPECT_FALSE(state.settingsChanged);
}

TEST_F(SettingsDialogRun, CancelTakesAMirrorChangeBack) {
  OpenRemote(true);
  dialog->DoSetRotate(90);
  EXPECT_FALSE(Run([&] {
    settings().ckMirror()->click();
    settings().btCancel()->click();
  }));
  EXPECT_FALSE(settings().ckMirror()->isChecked());
  EXPECT_FALSE(HasKey(QStringLiteral("Mirror"), dialog->BuildSettingsString()));
  EXPECT_EQ(settings().AngleTag(), 90);
  // Mirrored and kept with OK, then a rotation cancelled: the mirror stays.
  EXPECT_TRUE(Run([&] {
    settings().ckMirror()->click();
    settings().btOK()->click();
  }));
  // A rotation is a change: Cancel turns it back.
  EXPECT_FALSE(Run([&] {
    settings().btRotRight()->click();
    EXPECT_EQ(settings().AngleTag(), 180);
    settings().btCancel()->click();
  }));
  EXPECT_EQ(settings().AngleTag(), 90);
  EXPECT_TRUE(settings().ckMirror()->isChecked());
}

// The snapshot leaves out what holds its default; rolled back, a key left out
// means that default, so Cancel also turns the live view back to upright and
// takes a countdown chosen from none away.
TEST_F(SettingsDialogRun, CancelTurnsTheLiveViewBackFromAnyStartingAngle) {
  OpenRemote(true);
  for (const int start : {0, 90}) {
    SCOPED_TRACE(start);
    dialog->DoSetRotate(start);
    EXPECT_FALSE(Run([&] {
      settings().btRotRight()->click();
      ASSERT_EQ(settings().AngleTag(), start + 90);
      settings().cbDelay()->setCurrentIndex(3);
      emit settings().cbDelay()->activated(3);
      ASSERT_EQ(state.delaySeconds, 3);
      settings().btCancel()->click();
    }));
    EXPECT_EQ(settings().AngleTag(), start);
    EXPECT_EQ(state.delaySeconds, 0);
    EXPECT_EQ(form().Image1()->isHidden(), start != 0);  // upright: the unturned picture
    EXPECT_EQ(GetIntValue(QStringLiteral("Angle"), dialog->BuildSettingsString(), 0), start);
  }
}

TEST_F(SettingsDialogRun, SettingsOnlyModeClosesTheCaptureDialogWithTheOutcome) {
  OpenRemote(false);
  state.settingsOnly = true;
  dialog->HideButtonRow();
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    ModalDriver driver;
    driver.Then([this] { return Shown(); },
                [&] { (ok ? settings().btOK() : settings().btCancel())->click(); });
    const int result = dialog->exec();  // its timer opens the settings at once
    EXPECT_EQ(result, ok ? 1 : 2);
    EXPECT_FALSE(settings()->isVisible());
  }
}

TEST_F(SettingsDialogRun, FailedProbeInSettingsOnlyModeIsShownAndCloses) {
  OpenRemote(false);
  state.settingsOnly = true;
  sim.SetFault("EdsGetPropertyDesc", -1, 0x81, 1, 0);
  dialog->show();  // settings-only: the timer opens the settings at once
  ASSERT_TRUE(WaitFor([&] { return dialog->isHidden(); }, 10000));
  EXPECT_EQ(dialog->result(), 2);
  EXPECT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(settings()->isVisible());
  EXPECT_FALSE(dialog->Controller().Flags().probeDone);
}

// Cancel after a change sends the camera back; when the camera no longer takes
// settings, the user sees why and settings-only mode ends with that reason.
TEST_F(SettingsDialogRun, CancelWhoseRollbackTheCameraRefusesIsShownAndEndsSettingsOnlyMode) {
  OpenRemote(true);
  state.settingsOnly = true;
  const bool accepted = Run([this] {
    EXPECT_TRUE(ChooseItem(settings().Combo(QStringLiteral("WB")), QStringLiteral("Daylight")));
    ASSERT_TRUE(dialog->Controller().CloseRemote());  // from now on no settings are taken
    settings().btCancel()->click();
  });
  EXPECT_FALSE(accepted);
  EXPECT_EQ(dialog->result(), 2);
  EXPECT_FALSE(settings()->isVisible());
  EXPECT_FALSE(state.settingsChanged);
  ASSERT_FALSE(state.lastError.isEmpty());
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_TRUE(boxes.shown[0].text.contains(state.lastError)) << boxes.shown[0].text.toStdString();
}

TEST_F(SettingsDialogRun, FailedProbeFromTheButtonIsShownAndTheDialogStays) {
  OpenRemote(false);
  dialog->show();
  form().UpdateButtons();
  sim.SetFault("EdsGetPropertyDesc", -1, 0x81, 1, 0);
  form().btSettings()->click();  // the handler's guard shows what the probe raised
  EXPECT_EQ(boxes.shown.size(), 1);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(settings()->isVisible());
  // Once the camera answers again the next click probes and opens it.
  sim.ClearFaults();
  ModalDriver driver;
  driver.Then([this] { return Shown(); }, [this] { settings().btOK()->click(); });
  form().btSettings()->click();
  EXPECT_TRUE(dialog->Controller().Flags().probeDone);
  EXPECT_TRUE(state.settingsChanged);
}

TEST_F(SettingsDialogRun, DisabledSettingsButtonKeepsTheDialogClosed) {
  OpenRemote(false);
  state.canSettings = false;
  dialog->show();
  form().UpdateButtons();
  ASSERT_FALSE(form().btSettings()->isEnabled());
  EXPECT_FALSE(dialog->ShowSettings());
  EXPECT_FALSE(dialog->Controller().Flags().probeDone);
}

TEST_F(SettingsDialogRun, SettingsDialogIsPlacedBesideTheCaptureDialog) {
  OpenRemote(false);
  dialog->show();
  // Room on its right, on the offscreen screen of 800 x 600.
  dialog->resize(300, 200);
  dialog->move(10, 10);
  form().UpdateButtons();
  QPoint placed;
  Run([&] {
    placed = settings()->pos();
    settings().btOK()->click();
  });
  const QRect outer = dialog->frameGeometry();
  EXPECT_EQ(placed, QPoint(outer.left() + outer.width() + 5, outer.top() + 5));
}

}  // namespace
}  // namespace vxtest
