// The settings-only command and the road of the camera settings string through
// the host's commands, the registry and the stand-in camera.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include "HostProcess.h"
#include "PluginTestSupport.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/SettingsDriver.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "fixtures/CaptureDialogProbe.h"
#include "fixtures/ScopedEnv.h"
#include "fixtures/SimControl.h"
#include "platform/Folders.h"
#include "plugin/CameraSettingsStore.h"
#include "plugin/DispatchCommand.h"
#include "util/PrintQString.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

using plugintest::PluginStateTest;
using plugintest::RecordingBoxes;
using vxtest::CameraProperty;
using vxtest::ChooseItem;
using vxtest::kPropAfMode;
using vxtest::kPropIso;
using vxtest::kPropQuality;
using vxtest::kPropWhiteBalance;
using vxtest::ModalDriver;

vx::TdlgCanonEosSDK* CaptureDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<vx::TdlgCanonEosSDK*>(w)) return d;
  return nullptr;
}

bool CaptureShown() {
  vx::TdlgCanonEosSDK* d = CaptureDialog();
  return d && d->isVisible();
}

// The settings dialog the capture dialog owns (nullptr without either).
vx::TdlgCanonEosSdkSettings* SettingsDialog() {
  vx::TdlgCanonEosSDK* d = CaptureDialog();
  return d ? vx::Probe(*d).SettingsDialog() : nullptr;
}

vx::SettingsDialogProbe SettingsForm() { return vx::SettingsDialogProbe(*SettingsDialog()); }

bool SettingsShown() {
  vx::TdlgCanonEosSdkSettings* s = SettingsDialog();
  return s && s->isVisible();
}

// Plug-in commands against a fresh stand-in camera, with the user's settings
// in a fresh folder and boxes recorded.
// The test is the person who works the dialogs.
class SettingsRoad : public PluginStateTest {
 protected:
  void SetUp() override {
    PluginStateTest::SetUp();
    ASSERT_TRUE(root_.isValid() && pictures_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root_.path());
    ASSERT_TRUE(sim_.ok());
    sim_.Reset();
  }
  void TearDown() override {
    sim_.ClearFaults();
    PluginStateTest::TearDown();
  }
  QString keyFile() const { return root_.filePath("Brenmark/RezodEvoRuzuvo.conf"); }
  // The stored string, TABs back in place.
  QString stored() const {
    QSettings raw(keyFile(), QSettings::IniFormat);
    return SemicolonsToTabs(raw.value("CameraSettings").toString());
  }
  void store(const QString& settings) {
    pluginState().cameraSettings = settings;
    pluginState().settingsChanged = true;
    ASSERT_TRUE(SaveCameraSettings());
  }
  QString picture() const { return pictures_.filePath("a.jpg"); }
  // Command 1 in which the user opens the settings, chooses a white balance
  // and presses OK, then takes the picture.
  int captureChangingWhiteBalance(QString& text, const QString& wb) {
    ModalDriver driver;
    driver.Then(CaptureShown, [] { Probe(*CaptureDialog()).btSettings()->click(); })
        .Then(SettingsShown,
              [&] {
                wbBefore_ = CameraProperty(kPropWhiteBalance);
                EXPECT_TRUE(ChooseItem(SettingsForm().Combo(QStringLiteral("WB")), wb));
                SettingsForm().btOK()->click();
              })
        .Then([] { return CaptureShown() && !SettingsShown(); },
              [] { Probe(*CaptureDialog()).btRelClick(); });
    return DispatchCommand(1, text);
  }

  QTemporaryDir root_, pictures_;
  RecordingBoxes boxes_;
  vx::ScopedMessageBoxService scopedBoxes_{boxes_};
  vx::ScopedModuleFolder moduleFolder_{vxtest::moduleDir() + QStringLiteral("/")};
  vxtest::SimControl sim_;
  vx::ScopedUnattendedMode person_{false};
  uint32_t wbBefore_ = 0;
};

TEST_F(SettingsRoad, SettingsOnlyCommandReturnsAndStoresTheAcceptedString) {
  ModalDriver driver;
  driver.Then(SettingsShown, [] {
    EXPECT_FALSE(Probe(*CaptureDialog()).paButtons()->isVisible());
    EXPECT_TRUE(ChooseItem(SettingsForm().Combo(QStringLiteral("WB")), "Daylight"));
    SettingsForm().btOK()->click();
  });
  QString text = QStringLiteral("File=ignored.jpg");
  ASSERT_EQ(DispatchCommand(2, text), 0) << text.toStdString();
  EXPECT_EQ(GetValue("WB", text), "Daylight");
  EXPECT_EQ(text, pluginState().cameraSettings);
  EXPECT_EQ(stored(), text);
  EXPECT_FALSE(pluginState().settingsChanged);  // cleared by the save
  EXPECT_FALSE(pluginState().settingsOnly);
  EXPECT_EQ(CameraProperty(kPropWhiteBalance), 1u);
  // The window's outer size as it was before the button row was hidden (the
  // frame is as wide at the sides as at the top and bottom).
  const int width = GetIntValue("Width", text, -1), height = GetIntValue("Height", text, -1);
  EXPECT_GE(width, vx::TdlgCanonEosSDK::kClientWidth);
  EXPECT_EQ(height - width, vx::TdlgCanonEosSDK::kClientHeight - vx::TdlgCanonEosSDK::kClientWidth);
  EXPECT_EQ(CaptureDialog(), nullptr);  // freed before the command returned
}

TEST_F(SettingsRoad, CancelledSettingsOnlyCommandRollsTheCameraBack) {
  store("WB=Cloudy");
  ModalDriver driver;
  driver.Then(SettingsShown, [] {
    EXPECT_EQ(CameraProperty(kPropWhiteBalance), 2u);  // the stored string was applied
    EXPECT_TRUE(ChooseItem(SettingsForm().Combo(QStringLiteral("WB")), "Daylight"));
    SettingsForm().btCancel()->click();
  });
  QString text = QStringLiteral("anything");
  EXPECT_EQ(DispatchCommand(2, text), -1);
  EXPECT_EQ(text, QString());  // the last-error text: nothing failed
  EXPECT_EQ(CameraProperty(kPropWhiteBalance), 2u);
  EXPECT_EQ(GetValue("WB", stored()), "Cloudy");
}

// Reading a setting's choices fails: the message box shows it, and the
// command's answer carries the reason as well.
TEST_F(SettingsRoad, FailedSettingsOnlyCommandAnswersWithTheReason) {
  sim_.SetFault("EdsGetPropertyDesc", -1, 0x81, 1, 0);
  QString text = QStringLiteral("anything");
  EXPECT_EQ(DispatchCommand(2, text), -1);
  EXPECT_TRUE(text.contains(QStringLiteral("EdsGetPropertyDesc")) &&
              text.contains(QStringLiteral("0x00000081")))
      << text.toStdString();
  EXPECT_EQ(boxes_.shown.size(), 1u);
  EXPECT_FALSE(pluginState().settingsOnly);
}

TEST_F(SettingsRoad, HostSettingsChangedByACaptureAreReportedButNeverStored) {
  QString given = QStringLiteral("WB=Cloudy\tQuality=Normal\tSize=Medium");
  ASSERT_EQ(DispatchCommand(4, given), 0);
  QString text = QStringLiteral("File=") + picture();
  ASSERT_EQ(captureChangingWhiteBalance(text, "Daylight"), 0) << text.toStdString();
  EXPECT_EQ(wbBefore_, 2u);  // command 4's string reached the camera
  EXPECT_EQ(text, "Fil=" + picture() + "\tSettingsChanged=1\t");
  EXPECT_TRUE(QFile::exists(picture()));
  EXPECT_FALSE(QFile::exists(keyFile()));  // no registry use with command 4
  QString back;
  ASSERT_EQ(DispatchCommand(3, back), 0);
  EXPECT_EQ(GetValue("WB", back), "Daylight");
  EXPECT_EQ(GetValue("Quality", back), "Normal");
  EXPECT_EQ(GetValue("Size", back), "Medium");
  EXPECT_EQ(CameraProperty(kPropWhiteBalance), 1u);
}

TEST_F(SettingsRoad, StoredStringIsAppliedOnceAndSavedOnlyWhenChanged) {
  store("WB=Cloudy\tAngle=90");
  QString text = "File=" + picture() + "\tAuto=1";
  ASSERT_EQ(DispatchCommand(1, text), 0) << text.toStdString();
  EXPECT_EQ(text, "Fil=" + picture() + "\tAngle=90\tSettingsChanged=1\t") << text.toStdString();
  EXPECT_EQ(CameraProperty(kPropWhiteBalance), 2u);
  const QString first = stored();
  EXPECT_EQ(first, pluginState().cameraSettings) << first.toStdString();
  EXPECT_EQ(GetValue("WB", first), "Cloudy");
  EXPECT_EQ(GetValue("Angle", first), "90");
  EXPECT_TRUE(pluginState().settingsSent);

  // The next capture loads the string again but sends no camera settings:
  // a change made at the camera meanwhile stays.
  const uint32_t quality = CameraProperty(kPropQuality);
  sim_.ClearJournal();
  text = "File=" + picture() + "\tAuto=1";
  ASSERT_EQ(DispatchCommand(1, text), 0) << text.toStdString();
  EXPECT_EQ(text, "Fil=" + picture() + "\tAngle=90\t") << text.toStdString();  // not reported
  const QStringList writes = sim_.Calls("EdsSetPropertyData");
  EXPECT_TRUE(writes.filter("0x00000106").isEmpty()) << writes.join('\n').toStdString();
  EXPECT_EQ(CameraProperty(kPropQuality), quality);
  EXPECT_EQ(stored(), first);
}

// A store that cannot be written (a folder in its place): the capture still
// reports that the settings changed, and says that they were not stored;
// the log tells why.
TEST_F(SettingsRoad, AStoreThatCannotBeWrittenIsReportedBesideTheChange) {
  QTemporaryDir logDir;
  const QString log = logDir.filePath("vx.log");
  vxtest::ScopedEnv logEnv("VXPLUGIN_LOG", QFile::encodeName(log));
  ASSERT_TRUE(QDir().mkpath(keyFile()));
  QString text = "File=" + picture();
  ASSERT_EQ(captureChangingWhiteBalance(text, "Daylight"), 0) << text.toStdString();
  EXPECT_EQ(GetValue("SettingsChanged", text), "1") << text.toStdString();
  EXPECT_EQ(GetValue("SettingsStored", text), "0") << text.toStdString();
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("SaveCameraSettings: the settings file"));
  EXPECT_TRUE(QFileInfo(keyFile()).isDir());

  // Once it can be written again, nothing more is said.
  ASSERT_TRUE(QDir(keyFile()).removeRecursively());
  text = "File=" + picture();
  ASSERT_EQ(captureChangingWhiteBalance(text, "Cloudy"), 0) << text.toStdString();
  EXPECT_EQ(GetValue("SettingsChanged", text), "1") << text.toStdString();
  EXPECT_FALSE(HasKey("SettingsStored", text)) << text.toStdString();
  EXPECT_EQ(GetValue("WB", stored()), "Cloudy");
}

// A stored string whose ISO and AF mode differ from the camera's: the capture
// that sends them builds the same string again, so nothing is reported or
// stored, and the next capture shoots with them too.
TEST_F(SettingsRoad, StoredIsoAndAfModeSurviveTheCaptureThatSendsThem) {
  QString text = "File=" + picture() + "\tAuto=1";
  ASSERT_EQ(DispatchCommand(1, text), 0) << text.toStdString();  // stores a full string
  const struct {
    const char* iso;
    uint32_t code;
  } cases[] = {{"400", 0x58}, {"800", 0x60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iso);
    const QString wanted = SetValue("AFMode", "AI Servo AF", SetValue("ISO", c.iso, stored()));
    store(wanted);
    // As in a fresh process: a camera at its defaults, nothing sent to it yet.
    pluginState().settingsSent = false;
    sim_.Reset();
    for (int capture = 0; capture < 2; ++capture) {
      text = "File=" + picture() + "\tAuto=1";
      ASSERT_EQ(DispatchCommand(1, text), 0) << text.toStdString();
      EXPECT_EQ(text, "Fil=" + picture() + "\t") << capture;
      EXPECT_EQ(CameraProperty(kPropIso), c.code) << capture;
      EXPECT_EQ(CameraProperty(kPropAfMode), 1u) << capture;  // AI Servo
      EXPECT_EQ(stored(), wanted) << capture;
    }
  }
}

TEST_F(SettingsRoad, MirrorToggledAndCancelledIsNeitherReportedNorStored) {
  store("WB=Auto");
  QString text = "File=" + picture() + "\tAuto=1";
  ASSERT_EQ(DispatchCommand(1, text), 0) << text.toStdString();  // settles the stored string
  ASSERT_FALSE(HasKey("Mirror", stored()));
  ModalDriver driver;
  driver.Then(CaptureShown, [] { Probe(*CaptureDialog()).btSettings()->click(); })
      .Then(SettingsShown,
            [] {
              SettingsForm().ckMirror()->click();
              SettingsForm().btCancel()->click();
            })
      .Then([] { return CaptureShown() && !SettingsShown(); },
            [] { Probe(*CaptureDialog()).btRelClick(); });
  text = "File=" + picture();
  ASSERT_EQ(DispatchCommand(1, text), 0) << text.toStdString();
  EXPECT_EQ(text, "Fil=" + picture() + "\t");
  EXPECT_FALSE(HasKey("Mirror", stored())) << stored().toStdString();
}

// One capture in a process of its own through the host program: its output
// lines (the capture, then command 3) with the escapes undone.
QStringList hostCapture(const QString& configRoot, const QString& picture) {
  QProcess host;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", configRoot);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("VXPLUGIN_UNATTENDED", "1");
  vxtest::SuppressLibraryLeaks(env);
  host.setProcessEnvironment(env);
  host.start(VX_HOST_PROGRAM, {"1", "File=" + picture + "\\tAuto=1", "3", ""});
  EXPECT_TRUE(host.waitForFinished(60000));
  EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
  QStringList lines =
      QString::fromUtf8(host.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  for (QString& line : lines) line.replace("\\t", "\t");
  return lines;
}

TEST_F(SettingsRoad, StoredStringTravelsBetweenTwoProcesses) {
  store("WB=Cloudy\tMeteringMode=Spot");
  // The first process applies the stored string to its camera and stores
  // the string it builds afterwards.
  const QStringList first = hostCapture(root_.path(), picture());
  ASSERT_EQ(first.size(), 2) << first.join('|').toStdString();
  EXPECT_EQ(first[0], "0\tFil=" + picture() + "\tSettingsChanged=1\t");
  ASSERT_TRUE(first[1].startsWith("0\t"));
  const QString built = first[1].mid(2);
  EXPECT_EQ(GetValue("WB", built), "Cloudy");
  EXPECT_EQ(GetValue("MeteringMode", built), "Spot");
  EXPECT_EQ(stored(), built);
  // The second process finds it, sends it to its own camera, and builds the
  // same string again: nothing to report or store.
  const QStringList second = hostCapture(root_.path(), picture());
  ASSERT_EQ(second.size(), 2) << second.join('|').toStdString();
  EXPECT_EQ(second[0], "0\tFil=" + picture() + "\t") << second[0].toStdString();
  EXPECT_EQ(second[1], "0\t" + built) << second[1].toStdString() << "\n" << built.toStdString();
  EXPECT_TRUE(QFile::exists(picture()));
}

}  // namespace
