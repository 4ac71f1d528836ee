/*
 * Checks loading and saving the camera settings string between the plug-in state and the user's
 * settings file. In memory tabs part the fields, on disk semicolons do, and loading turns
 * semicolons back into tabs. A save reads the stored value back, and a mismatch makes it return
 * false and show a message box. Some tests start a child process on the same folder to show that
 * the file carries the settings from one process to the other.
 */
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "PluginTestSupport.h"
#include "plugin/CameraSettingsStore.h"
#include "plugin/PickText.h"

using namespace vx;

namespace {

using plugintest::PluginStateTest;
using plugintest::RecordingBoxes;

// The user's settings live in a fresh folder; boxes are recorded.
class PluginCameraSettings : public PluginStateTest {
 protected:
  void SetUp() override {
    PluginStateTest::SetUp();
    ASSERT_TRUE(root_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root_.path());
  }
  QString keyFile() const { return root_.filePath("Brenmark/RezodEvoRuzuvo.conf"); }
  QString storedRaw() const {
    // Opens the file directly in INI format, past the code under test, so that the text as stored
    // can be checked.
    QSettings raw(keyFile(), QSettings::IniFormat);
    return raw.value("CameraSettings").toString();
  }
  void store(const QString& settings) {
    pluginState().cameraSettings = settings;
    pluginState().settingsChanged = true;
  }

  QTemporaryDir root_;
  // The recorder must be declared before the guard: members are destroyed in reverse order, so the
  // recorder still exists while the guard is being destroyed.
  RecordingBoxes boxes_;
  vx::ScopedMessageBoxService scopedBoxes_{boxes_};
};

TEST_F(PluginCameraSettings, MissingKeyLoadsAnEmptyStringAndCreatesNothing) {
  pluginState().cameraSettings = "stale=1\t";
  EXPECT_FALSE(LoadCameraSettings());
  EXPECT_EQ(pluginState().cameraSettings, "");
  EXPECT_FALSE(QFile::exists(keyFile()));
}

TEST_F(PluginCameraSettings, StoresWithSemicolonsAndLoadsTabsBack) {
  const QString settings = "Quality=Fine\tISO=400\tDelay=3";
  store(settings);
  EXPECT_TRUE(SaveCameraSettings());
  EXPECT_FALSE(pluginState().settingsChanged);
  EXPECT_EQ(storedRaw(), "Quality=Fine;ISO=400;Delay=3");
  EXPECT_TRUE(boxes_.shown.empty());

  pluginState().cameraSettings.clear();
  EXPECT_TRUE(LoadCameraSettings());
  EXPECT_EQ(pluginState().cameraSettings, settings);
}

TEST_F(PluginCameraSettings, AKeyWithoutTheValueLoadsEmpty) {
  QDir().mkpath(root_.filePath("Brenmark"));
  QFile f(keyFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[General]\nOther=1\n");
  f.close();
  // The old text shows that the load clears the string when the key opens but lacks the value; the
  // result is still true.
  pluginState().cameraSettings = "x=1";
  EXPECT_TRUE(LoadCameraSettings());
  EXPECT_EQ(pluginState().cameraSettings, "");
}

TEST_F(PluginCameraSettings, ANonStringValueKeepsTheStringAsItStood) {
  QDir().mkpath(root_.filePath("Brenmark"));
  QFile f(keyFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[General]\nCameraSettings=a, b\n");
  f.close();
  // The unquoted comma in the file makes the value a list, which the store refuses with an
  // exception; the load must then leave this string alone and still return true.
  pluginState().cameraSettings = "kept=1\t";
  EXPECT_TRUE(LoadCameraSettings());
  EXPECT_EQ(pluginState().cameraSettings, "kept=1\t");
}

TEST_F(PluginCameraSettings, ValuesHoldingSemicolonsFailTheReadBack) {
  store("Skin=a;b\tISO=400\t");
  // The semicolon inside the value cannot be told from a separator: a;b would load as a, a tab and
  // b, which differs from the string that was saved.
  EXPECT_FALSE(SaveCameraSettings());
  EXPECT_FALSE(pluginState().settingsChanged);  // cleared before the check
  EXPECT_EQ(storedRaw(), "Skin=a;b;ISO=400;");
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Kunde inte spara inställningar i registret.");
  EXPECT_EQ(boxes_.shown[0].flags & 0xF0, unsigned(vx::MbIconInformation));
  EXPECT_FALSE(boxes_.shown[0].caption.isEmpty());

  // The same text on both sides of the equals sign makes the box show English in place of the
  // built-in Swedish.
  SetTranslations("Could not save settings in registry.=Could not save settings in registry.");
  store("Skin=x;y");
  EXPECT_FALSE(SaveCameraSettings());
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[1].text, "Could not save settings in registry.");
}

TEST_F(PluginCameraSettings, AKeyThatCannotBeCreatedFailsSilently) {
  QFile blocker(root_.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker.fileName());
  store("ISO=400");
  EXPECT_FALSE(SaveCameraSettings());
  // The key did not open, so the flag stays set and the change still counts as unsaved.
  EXPECT_TRUE(pluginState().settingsChanged);
  EXPECT_TRUE(boxes_.shown.empty());
}

// Runs the second process against the same settings folder.
void runChild(QProcess& child, const QString& root, const QStringList& args,
              QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) {
  // QSettings::setPath affects this process alone; the child finds the folder through
  // XDG_CONFIG_HOME, which QSettings uses for the user scope on Linux.
  env.insert("XDG_CONFIG_HOME", root);
  child.setProcessEnvironment(env);
  child.start(VX_SETTINGS_CHILD, args);
  EXPECT_TRUE(child.waitForFinished(30000));
}

TEST_F(PluginCameraSettings, RoundTripBetweenTwoProcesses) {
  store("Quality=Fine\tWB=Auto\tAngle=90\t");
  ASSERT_TRUE(SaveCameraSettings());

  QProcess child;
  // Tabs travel on the command line and in the output as a backslash and a t. The child prints
  // what the parent saved, then its argument becomes the stored value that the parent loads below.
  runChild(child, root_.path(), {"ISO=800\\tMirror=1\\t"});
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
  EXPECT_EQ(child.readAllStandardOutput(), "Quality=Fine\\tWB=Auto\\tAngle=90\\t\n");

  EXPECT_TRUE(LoadCameraSettings());
  EXPECT_EQ(pluginState().cameraSettings, "ISO=800\tMirror=1\t");
}

TEST_F(PluginCameraSettings, SecondProcessFindsNoKeyBeforeTheFirstSave) {
  QProcess child;
  runChild(child, root_.path(), {});
  EXPECT_EQ(child.exitCode(), 1);
  EXPECT_EQ(child.readAllStandardOutput(), "\n");
}

TEST_F(PluginCameraSettings, AHostWithoutApplicationOrDisplayGetsAnUnattendedBox) {
  // The child has no QApplication: the box makes the plug-in create one on
  // the offscreen platform, and with no display it is answered unattended.
  store("ISO=100");
  ASSERT_TRUE(SaveCameraSettings());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VXPLUGIN_UNATTENDED"}) {
    env.remove(name);
  }
  QProcess child;
  // The semicolon in this value makes the child's save fail its read-back, which is what brings up
  // the box.
  runChild(child, root_.path(), {"Skin=a;b"}, env);
  const QString err = QString::fromUtf8(child.readAllStandardError());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 2) << err.toStdString();
  EXPECT_TRUE(err.contains("Kunde inte spara inställningar i registret.")) << err.toStdString();
}

}  // namespace
