#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <memory>

#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/DialogSupport.h"
#include "fixtures/CaptureDialogProbe.h"
#include "fixtures/PumpUntil.h"
#include "fixtures/RecordingMessageBoxes.h"
#include "fixtures/SimControl.h"
#include "fixtures/TestPaths.h"
#include "platform/DiagnosticLog.h"
#include "platform/Environment.h"
#include "platform/Folders.h"
#include "platform/MessageBoxService.h"
#include "util/PrintQString.h"

namespace vxtest {

using RecordingBoxes = RecordingMessageBoxes;

// The shared wait with the dialog tests' shorter default bound.
inline bool WaitFor(const std::function<bool()>& condition, int boundMs = 5000) {
  return pumpUntil(condition, boundMs);
}

// A capture dialog with its settings dialog and message thread, against the
// stand-in camera (reset for each test), with boxes and log lines recorded.
class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UseVendorFolder();
    vx::setMessageBoxService(&boxes);
    vx::setDiagnosticLogSink([this](const QString& line) { log << line; });
    ASSERT_TRUE(sim.ok()) << "stand-in library not built";
    sim.Reset();
    if (!scenario.isEmpty()) {
      ASSERT_EQ(sim.LoadScenario(scenario.toUtf8().constData()), 0u);
    }
    dialog = std::make_unique<vx::TdlgCanonEosSDK>(state, services());
    ASSERT_TRUE(dialog->CreateSettingsDialog());
    dialog->StartMessageThread();
  }
  void TearDown() override {
    dialog.reset();
    sim.ClearFaults();
    vx::setMessageBoxService(nullptr);
    vx::setDiagnosticLogSink({});
  }
  vx::CaptureServices services() {
    return {[](const QString&, const QString& sv) { return sv; }};
  }
  void OpenLiveView() {
    ASSERT_TRUE(dialog->Controller().Connect()) << dialog->State().lastError.toStdString();
    ASSERT_TRUE(dialog->Controller().OpenRemote(false)) << dialog->State().lastError.toStdString();
    ASSERT_TRUE(dialog->Controller().SwitchLiveView(true))
        << dialog->State().lastError.toStdString();
  }
  // The settings dialog the capture dialog owns, as the tests see it.
  vx::SettingsDialogProbe settings() { return form().Settings(); }
  // The dialog's widgets, timers and fields, as the tests see them.
  vx::CaptureDialogProbe form() const { return vx::CaptureDialogProbe(*dialog); }

  QString scenario;  // set in a derived fixture's constructor
  vx::ScopedModuleFolder moduleFolder{moduleDir() + QStringLiteral("/")};
  SimControl sim;
  RecordingBoxes boxes;
  vx::CaptureSharedState state;
  QStringList log;
  std::unique_ptr<vx::TdlgCanonEosSDK> dialog;
};

}  // namespace vxtest
