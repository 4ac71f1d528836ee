#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

#include "SimControl.h"
#include "fixtures/TestPaths.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "platform/Environment.h"
#include "platform/Folders.h"
#include "platform/MessageBoxService.h"
#include "util/PrintQString.h"

namespace vxtest {

// Records every message box and answers it with its default button.
class RecordingBoxes : public vx::MessageBoxService {
 public:
  QList<vx::MessageBoxRequest> shown;
  int show(const vx::MessageBoxRequest& r) override {
    shown << r;
    return vx::IdOk;
  }
  void showNonModal(const vx::MessageBoxRequest& r, std::function<void(int)> done) override {
    shown << r;
    if (done) done(vx::IdOk);
  }
  int Count(const QString& text) const {
    int n = 0;
    for (const auto& r : shown) n += r.text == text;
    return n;
  }
};

// Drives the event loop until the condition holds or the bound passes.
template <typename F>
bool WaitFor(F condition, int boundMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > boundMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The camera layer finds the vendor library through PATH, as after the
// plug-in's preparation of its vendor folder.
inline void UseVendorFolder() {
  const QString folder = moduleDir() + QStringLiteral("/Canon_EOS_SDK_redist");
  const QString path = vx::pathVariable();
  if (!path.startsWith(folder + vx::pathListSeparator()))
    vx::setPathVariable(folder + vx::pathListSeparator() + path);
}

// A capture dialog with its settings dialog and message thread, against the
// stand-in camera (reset for each test), with boxes and log lines recorded.
class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UseVendorFolder();
    vx::setMessageBoxService(&boxes);
    ASSERT_TRUE(sim.ok()) << "stand-in library not built";
    sim.Reset();
    if (!scenario.isEmpty()) {
      ASSERT_EQ(sim.LoadScenario(scenario.toUtf8().constData()), 0u);
    }
    ASSERT_TRUE(vx::CreateSettingsDialog());
    dialog = std::make_unique<vx::TdlgCanonEosSDK>(state, services());
    dialog->ConnectSettingsDialog();
    dialog->FMessageThread = std::make_unique<vx::TMessageThread>();
  }
  void TearDown() override {
    dialog.reset();
    vx::FreeSettingsDialog();
    sim.ClearFaults();
    vx::setMessageBoxService(nullptr);
  }
  vx::CaptureServices services() {
    return {[](const QString&, const QString& sv) { return sv; },
            [this](const QString& line) { log << line; }};
  }
  void OpenLiveView() {
    ASSERT_TRUE(dialog->ConnectToCamera()) << dialog->State().lastError.toStdString();
    ASSERT_TRUE(dialog->OpenCamera(false)) << dialog->State().lastError.toStdString();
    ASSERT_TRUE(dialog->SwitchViewfinder(true)) << dialog->State().lastError.toStdString();
  }
  vx::TdlgCanonEosSdkSettings& settings() { return *vx::dlgCanonEosSdkSettings(); }

  QString scenario;  // set in a derived fixture's constructor
  vx::ScopedModuleFolder moduleFolder{moduleDir() + QStringLiteral("/")};
  SimControl sim;
  RecordingBoxes boxes;
  vx::CaptureSharedState state;
  QStringList log;
  std::unique_ptr<vx::TdlgCanonEosSDK> dialog;
};

}  // namespace vxtest
