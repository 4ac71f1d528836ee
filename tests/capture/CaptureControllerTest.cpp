// The camera half of a capture driven without any widget, against the
// stand-in camera: connect, settings, focus, release, download and storing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "camera/CamException.h"
#include "capture/CaptureController.h"
#include "fixtures/PumpUntil.h"
#include "fixtures/RecordingMessageBoxes.h"
#include "fixtures/SimControl.h"
#include "platform/DiagnosticLog.h"
#include "platform/Folders.h"
#include "platform/MessageBoxService.h"

namespace vxtest {
namespace {

class CaptureControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseVendorFolder();
    ASSERT_TRUE(sim.ok()) << "stand-in library not built";
    sim.Reset();
    vx::setDiagnosticLogSink([this](const QString& line) { log << line; });
    vx::setApplicationExceptionHandler(
        [this](std::exception_ptr error) { handled << vx::exceptionMessage(error); });
    state.picturePath = dir.filePath(QStringLiteral("a.jpg"));
    MakeController();
  }
  void TearDown() override {
    controller.reset();
    sim.ClearFaults();
    vx::setApplicationExceptionHandler(nullptr);
    vx::setDiagnosticLogSink({});
  }
  void MakeController() {
    controller = std::make_unique<vx::CaptureController>(state, vx::CaptureServices{});
    vx::CaptureHooks hooks;
    hooks.shootingParametersReady = [this](const vx::RemoteReleaseParametersType& values) {
      readValues << values;
    };
    hooks.liveViewFrame = [this](QBuffer&, vx::ViewfinderPositionType&) { ++frames; };
    hooks.pictureStored = [this](bool ok, const QString& reason) { stored << Stored{ok, reason}; };
    hooks.cameraClosing = [this](const QString& reason) { closings << reason; };
    controller->SetHooks(std::move(hooks));
  }
  void OpenLiveView() {
    ASSERT_TRUE(controller->Connect()) << state.lastError.toStdString();
    ASSERT_TRUE(controller->OpenRemote(false)) << state.lastError.toStdString();
    ASSERT_TRUE(controller->SwitchLiveView(true)) << state.lastError.toStdString();
  }
  bool WaitForStored() {
    return pumpUntil([&] { return !stored.isEmpty(); }, 15000);
  }
  QStringList FilesInDir() const {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  struct Stored {
    bool ok;
    QString reason;
  };
  vx::ScopedModuleFolder moduleFolder{moduleDir() + QStringLiteral("/")};
  SimControl sim;
  RecordingMessageBoxes boxes;
  vx::ScopedMessageBoxService boxGuard{boxes};
  QTemporaryDir dir;
  vx::CaptureSharedState state;
  std::unique_ptr<vx::CaptureController> controller;
  QList<vx::RemoteReleaseParametersType> readValues;
  QList<Stored> stored;
  QStringList log;
  QStringList handled;   // what reached the application's exception handler
  QStringList closings;  // the reason given at each camera shutdown
  int frames = 0;
};

TEST_F(CaptureControllerTest, AWholeCaptureStoresThePictureAndReportsIt) {
  OpenLiveView();
  const vx::CameraFlags& flags = controller->Flags();
  EXPECT_TRUE(flags.connected && flags.enumerated && flags.active && flags.releaseActive);
  EXPECT_TRUE(flags.liveView);
  EXPECT_FALSE(controller->Info().CameraModelName.isEmpty());
  ASSERT_EQ(readValues.size(), 1);  // the owner got the camera's values with remote mode
  ASSERT_TRUE(pumpUntil([&] { return frames > 0; }, 5000));
  ASSERT_TRUE(controller->TakePicture()) << state.lastError.toStdString();
  EXPECT_FALSE(flags.liveView);  // live view stops for the release
  ASSERT_TRUE(WaitForStored());
  ASSERT_EQ(stored.size(), 1);
  EXPECT_TRUE(stored[0].ok) << stored[0].reason.toStdString();
  EXPECT_TRUE(stored[0].reason.isEmpty());
  EXPECT_EQ(controller->PicturesToReceive(), 1);
  QFile file(state.picturePath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(2) == QByteArray("\xFF\xD8", 2));
  EXPECT_EQ(FilesInDir(), QStringList{"a.jpg"});  // no temporary file left beside it
  EXPECT_TRUE(state.lastError.isEmpty());
  EXPECT_EQ(sim.Calls(QStringLiteral("EdsDownload")).size(), 1);
  EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

TEST_F(CaptureControllerTest, ThePhotoBoxCutsTheStoredPictureAsTurnedForTheHost) {
  vx::PhotoBoxOptions box;
  box.aspect = 0.75;
  box.crop = true;
  controller->SetPhotoBox(box);
  controller->SetPictureTurn({90, false});  // a quarter turn: the cut is wider than high
  OpenLiveView();
  ASSERT_TRUE(controller->TakePicture()) << state.lastError.toStdString();
  ASSERT_TRUE(WaitForStored());
  ASSERT_TRUE(stored[0].ok) << stored[0].reason.toStdString();
  const vx::PhotoBoxOutcome& outcome = controller->PhotoOutcome();
  ASSERT_TRUE(outcome.cut.has_value()) << outcome.problem.toStdString();
  const QSize size = QImageReader(state.picturePath).size();
  EXPECT_EQ(size, outcome.cut->size());
  EXPECT_GT(size.width(), size.height());
}

TEST_F(CaptureControllerTest, SettingsWrittenAreReadBackAndRefusalsComeBackAsOutcomes) {
  OpenLiveView();
  vx::RemoteReleaseParametersType values{};
  ASSERT_TRUE(controller->ReadSettings(values));
  const vx::RemoteFormatWBType other = values.WhiteBalanceSetting == vx::RemoteFormatWBCloudy
                                           ? vx::RemoteFormatWBDaylight
                                           : vx::RemoteFormatWBCloudy;
  vx::RemoteReleaseParametersType change{};
  change.WhiteBalanceSetting = other;
  ASSERT_TRUE(controller->WriteSettings(change));
  ASSERT_TRUE(controller->ReadSettings(values));
  EXPECT_EQ(values.WhiteBalanceSetting, other);

  // Outside remote mode the camera layer refuses: the reason comes back.
  ASSERT_TRUE(controller->CloseRemote());
  change.WhiteBalanceSetting = vx::RemoteFormatWBShade;
  const vx::CameraOutcome refused = controller->WriteSettings(change);
  EXPECT_FALSE(refused);
  EXPECT_FALSE(refused.reason.isEmpty());
  EXPECT_FALSE(controller->ReadSettings(values));
  ASSERT_TRUE(controller->OpenRemote(false));
  ASSERT_TRUE(controller->ReadSettings(values));
  EXPECT_EQ(values.WhiteBalanceSetting, other);  // nothing changed on the camera
  EXPECT_TRUE(handled.isEmpty());                // results, not reports
}

TEST_F(CaptureControllerTest, CameraFailuresNeverLeaveTheController) {
  // Without a session every operation fails with the camera layer's reason.
  vx::RemoteReleaseParametersType values{};
  const vx::CameraOutcome read = controller->ReadSettings(values);
  EXPECT_FALSE(read);
  EXPECT_FALSE(read.reason.isEmpty());
  EXPECT_FALSE(controller->WriteSettings(values));
  EXPECT_FALSE(controller->DriveLens(vx::RemoteViewFinderDriveLensNear1));

  ASSERT_TRUE(controller->Connect());
  ASSERT_TRUE(controller->OpenRemote(false));
  // The lens moves only in live view.
  EXPECT_FALSE(controller->DriveLens(vx::RemoteViewFinderDriveLensFar1));
  ASSERT_TRUE(controller->SwitchLiveView(true));
  EXPECT_TRUE(controller->DriveLens(vx::RemoteViewFinderDriveLensFar1));
  sim.SetFault("EdsSendCommand", 0x103, 0x81, 1, 0);
  const vx::CameraOutcome refused = controller->DriveLens(vx::RemoteViewFinderDriveLensFar2);
  EXPECT_FALSE(refused);
  EXPECT_TRUE(refused.reason.contains(QStringLiteral("0x00000081")))
      << refused.reason.toStdString();
  EXPECT_TRUE(handled.isEmpty());  // results, not reports
}

TEST_F(CaptureControllerTest, RemoteModeThatRaisesForTheSettingsIsReportedOnce) {
  ASSERT_TRUE(controller->Connect());
  sim.SetFault("EdsSetPropertyData", 0x0B, 0x81, 1, 0);  // opening remote mode raises
  EXPECT_FALSE(controller->OpenRemote(false));
  EXPECT_FALSE(state.lastError.isEmpty());
  EXPECT_TRUE(handled.isEmpty());  // the plain opening only returns the reason
  EXPECT_FALSE(controller->OpenRemoteForSettings());
  ASSERT_EQ(handled.size(), 1);
  EXPECT_EQ(handled[0], state.lastError);
  EXPECT_FALSE(controller->Flags().probeDone);
}

TEST_F(CaptureControllerTest, RefusedReleaseClosesRemoteModeWithTheCamerasReason) {
  OpenLiveView();
  sim.SetFault("EdsSendCommand", 0, 0x81, 1, 0);
  sim.SetFault("EdsSendCommand", 4, 0x81, 1, 0);
  EXPECT_FALSE(controller->TakePicture());
  EXPECT_TRUE(state.lastError.startsWith(QStringLiteral("Fjärrstyrning upphörde: ")))
      << state.lastError.toStdString();
  EXPECT_FALSE(controller->Flags().active || controller->Flags().releaseActive);
  EXPECT_TRUE(controller->Flags().connected);  // the session stays for another try
  EXPECT_TRUE(stored.isEmpty());
}

TEST_F(CaptureControllerTest, APictureOfferedAfterRemoteModeClosedIsDiscardedAndReported) {
  OpenLiveView();
  ASSERT_TRUE(controller->TakePicture());
  ASSERT_TRUE(controller->CloseRemote());  // before the camera reports the picture
  ASSERT_TRUE(WaitForStored());
  ASSERT_EQ(stored.size(), 1);
  EXPECT_FALSE(stored[0].ok);
  const QString reason = QStringLiteral("Kameran är inte fjärrstyrd; bilden hämtades inte");
  EXPECT_EQ(stored[0].reason, reason);
  EXPECT_EQ(state.lastError, reason);
  EXPECT_EQ(boxes.Count(QStringLiteral("Exception, nearly. mReleaseProcessActive")), 1);
  EXPECT_FALSE(QFile::exists(state.picturePath));
  EXPECT_TRUE(sim.Calls(QStringLiteral("EdsDownload")).isEmpty());
}

TEST_F(CaptureControllerTest, AFailedDownloadLeavesTheHostsFileAndReportsWhy) {
  {
    QFile old(state.picturePath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
  }
  OpenLiveView();
  sim.SetFault("EdsDownload", -1, 0x81, 1, 0);
  ASSERT_TRUE(controller->TakePicture());
  ASSERT_TRUE(WaitForStored());
  EXPECT_FALSE(stored[0].ok);
  EXPECT_TRUE(stored[0].reason.startsWith(QStringLiteral("Bilden kunde inte hämtas: ")))
      << stored[0].reason.toStdString();
  QFile old(state.picturePath);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old picture"));
  EXPECT_EQ(FilesInDir(), QStringList{"a.jpg"});
  EXPECT_TRUE(log.contains(QStringLiteral("DownloadPicture: ") + stored[0].reason));
}

TEST_F(CaptureControllerTest, ACameraShutdownIsReportedWithItsReasonAndQueuedAsABox) {
  controller->StartMessageThread();
  OpenLiveView();
  sim.FireStateEvent(0x301);
  ASSERT_TRUE(pumpUntil([&] { return !closings.isEmpty(); }, 5000));
  const QString reason = QStringLiteral("Kameran stänger ner: Avstängning, okänd anledning");
  EXPECT_EQ(closings, QStringList{reason});
  // Whether the reason becomes the last-error text is the owner's call.
  EXPECT_TRUE(state.lastError.isEmpty()) << state.lastError.toStdString();
  // The message thread shows the camera's event in a box of its own.
  const auto eventBox = [&] {
    return std::any_of(boxes.shown.begin(), boxes.shown.end(), [](const auto& box) {
      return box.text == QStringLiteral("Kameran stänger ner") &&
             box.caption == QStringLiteral("Camera event-Avstängning, okänd anledning");
    });
  };
  EXPECT_TRUE(pumpUntil(eventBox, 5000)) << boxes.texts().join(u'|').toStdString();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& line) {
    return line.startsWith(QStringLiteral("CamRemoteEvent: Kameran stänger ner "));
  }));
}

TEST_F(CaptureControllerTest, DisconnectEndsLiveViewRemoteModeAndTheSession) {
  OpenLiveView();
  controller->Disconnect();
  const vx::CameraFlags& flags = controller->Flags();
  EXPECT_FALSE(flags.connected || flags.enumerated || flags.active || flags.releaseActive ||
               flags.liveView);
  EXPECT_TRUE(state.lastError.isEmpty()) << state.lastError.toStdString();
  EXPECT_EQ(sim.Calls(QStringLiteral("EdsCloseSession")).size(), 1);
  controller->Disconnect();  // a second time: nothing more happens
  EXPECT_EQ(sim.Calls(QStringLiteral("EdsCloseSession")).size(), 1);
}

TEST_F(CaptureControllerTest, NoCameraFailsToConnectWithTheNoCameraText) {
  controller.reset();
  ASSERT_EQ(sim.LoadScenario(R"({"cameras": []})"), 0u);
  MakeController();
  EXPECT_FALSE(controller->Connect());
  EXPECT_EQ(state.lastError, QStringLiteral("Hittar ingen EOS-kamera ansluten till datorn"));
  EXPECT_FALSE(controller->Flags().connected);
  EXPECT_FALSE(controller->OpenRemote(false));  // remote mode needs the session first
}

}  // namespace
}  // namespace vxtest
