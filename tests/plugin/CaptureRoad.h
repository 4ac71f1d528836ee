#pragma once

// The capture road's fixture: commands 1 and 11 through the dispatcher against
// the stand-in camera, with the settings in a fresh folder and boxes recorded.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "PluginTestSupport.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/SettingsDriver.h"
#include "fixtures/CaptureDialogProbe.h"
#include "fixtures/SimControl.h"
#include "platform/Folders.h"
#include "plugin/DispatchCommand.h"

namespace vxtest {

inline vx::TdlgCanonEosSDK* ShownCaptureDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<vx::TdlgCanonEosSDK*>(w); d && d->isVisible()) return d;
  return nullptr;
}

inline bool CaptureShown() { return ShownCaptureDialog() != nullptr; }

inline bool AnyCaptureDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<vx::TdlgCanonEosSDK*>(w)) return true;
  return false;
}

// The capture road with the stand-in camera reset for each test, the user's
// settings in a fresh folder, the module folder at the build's bin/ (where
// the vendor folder is) and boxes recorded. The test is the person at the
// screen, unless it says otherwise.
class CaptureRoad : public plugintest::PluginStateTest {
 protected:
  void SetUp() override {
    plugintest::PluginStateTest::SetUp();
    ASSERT_TRUE(settings_.isValid() && pictures_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    vx::setMessageBoxService(&boxes_);
    ASSERT_TRUE(sim_.ok());
    sim_.Reset();
  }
  void TearDown() override {
    sim_.ClearFaults();
    vx::setMessageBoxService(nullptr);
    EXPECT_FALSE(AnyCaptureDialog()) << "the command left its dialog behind";
    plugintest::PluginStateTest::TearDown();
  }
  int Run(int command, QString& text) { return vx::DispatchCommand(command, text); }
  QString picture(const QString& name = QStringLiteral("a.jpg")) const {
    return pictures_.filePath(name);
  }
  // One automatic capture so that the stored settings match the camera; the
  // captures after it report no settings change.
  void StoreSettingsOnce() {
    QString text =
        QStringLiteral("File=") + picture(QStringLiteral("first.jpg")) + QStringLiteral("\tAuto=1");
    ASSERT_EQ(Run(1, text), 0) << text.toStdString();
    QFile::remove(picture(QStringLiteral("first.jpg")));
  }
  bool IsJpeg(const QString& path) const {
    const QByteArray bytes = plugintest::readAll(path);
    return bytes.startsWith("\xFF\xD8") && bytes.endsWith("\xFF\xD9") && bytes.size() > 1000;
  }

  QTemporaryDir settings_, pictures_;
  vx::ScopedModuleFolder moduleFolder_{vxtest::moduleDir() + QStringLiteral("/")};
  vxtest::SimControl sim_;
  plugintest::RecordingBoxes boxes_;
  vx::ScopedUnattendedMode person_{false};
};

}  // namespace vxtest
