// The camera sequence of a capture driven without any window, against the
// stand-in camera.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "DialogFixture.h"
#include "dialogs/CaptureController.h"

namespace vxtest {
namespace {

class CaptureControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseVendorFolder();
    ASSERT_TRUE(sim.ok()) << "stand-in library not built";
    sim.Reset();
    state.picturePath = dir.filePath(QStringLiteral("a.jpg"));
    controller = std::make_unique<vx::CaptureController>(state, vx::CaptureServices{});
    vx::CaptureHooks hooks;
    hooks.pictureOffered = [this] { ++picturesOffered; };
    hooks.shootingParametersReady = [this] { ++valueReadings; };
    controller->SetHooks(std::move(hooks));
  }
  // The controller goes first, while the counters its hooks write to still exist. Faults a test
  // has set stay in force during this closing and are cleared afterwards.
  void TearDown() override {
    controller.reset();
    sim.ClearFaults();
  }
  // Takes the three steps in the order they depend on each other: session, remote mode, live view.
  // A failed ASSERT leaves this helper but not the calling test, which runs on.
  void OpenLiveView() {
    ASSERT_TRUE(controller->Connect()) << state.lastError.toStdString();
    ASSERT_TRUE(controller->OpenRemote(false)) << state.lastError.toStdString();
    ASSERT_TRUE(controller->SwitchLiveView(true)) << state.lastError.toStdString();
  }

  // Members are destroyed in reverse order, so the module folder stays set until the others are
  // gone, and boxGuard gives up the message box service before the recorder behind it disappears.
  vx::ScopedModuleFolder moduleFolder{moduleDir() + QStringLiteral("/")};
  SimControl sim;
  RecordingMessageBoxes boxes;
  vx::ScopedMessageBoxService boxGuard{boxes};
  QTemporaryDir dir;
  vx::CaptureSharedState state;
  std::unique_ptr<vx::CaptureController> controller;
  int picturesOffered = 0;
  int valueReadings = 0;
};

TEST_F(CaptureControllerTest, ConnectTakeAndDownloadStoresTheWholePicture) {
  OpenLiveView();
  // Held as a reference, so the check after TakePicture sees the new state without asking again.
  const vx::CameraFlags& flags = controller->Flags();
  EXPECT_TRUE(flags.connected && flags.enumerated && flags.active && flags.releaseActive);
  EXPECT_TRUE(flags.liveView);
  EXPECT_FALSE(controller->Info().CameraModelName.isEmpty());
  EXPECT_EQ(valueReadings, 1);  // the owner was asked to read the camera's values
  ASSERT_TRUE(controller->TakePicture()) << state.lastError.toStdString();
  EXPECT_FALSE(flags.liveView);  // live view stops for the release
  // TakePicture returns before the picture exists. The camera offers it later through an event,
  // and DownloadPicture has something to fetch only after that.
  ASSERT_TRUE(WaitFor([&] { return picturesOffered == 1; }, 15000));
  ASSERT_TRUE(controller->DownloadPicture()) << state.lastError.toStdString();
  QFile file(state.picturePath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // FF D8 are the two bytes every JPEG file begins with. The listing below includes hidden files,
  // so a temporary file left beside the picture would show.
  EXPECT_TRUE(file.read(2) == QByteArray("\xFF\xD8", 2));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.jpg"});
  EXPECT_TRUE(state.lastError.isEmpty());
}

TEST_F(CaptureControllerTest, RefusedReleaseClosesRemoteModeWithTheCamerasReason) {
  OpenLiveView();
  // The closing 0 gives the fault no end, so repeated attempts at commands 0 and 4 fail as well.
  sim.SetFault("EdsSendCommand", 0, 0x81, 1, 0);
  sim.SetFault("EdsSendCommand", 4, 0x81, 1, 0);
  EXPECT_FALSE(controller->TakePicture());
  EXPECT_TRUE(state.lastError.startsWith(QStringLiteral("Fjärrstyrning upphörde: ")))
      << state.lastError.toStdString();
  EXPECT_FALSE(controller->Flags().active || controller->Flags().releaseActive);
  EXPECT_TRUE(controller->Flags().connected);  // the session stays for another try
}

TEST_F(CaptureControllerTest, DownloadWithoutRemoteModeDiscardsThePicture) {
  OpenLiveView();
  ASSERT_TRUE(controller->TakePicture());
  // The picture is already waiting when remote mode closes, so the refusal comes from
  // DownloadPicture's own check and not from a missing picture.
  ASSERT_TRUE(WaitFor([&] { return picturesOffered == 1; }, 15000));
  ASSERT_TRUE(controller->CloseRemote());
  EXPECT_FALSE(controller->DownloadPicture());
  EXPECT_EQ(boxes.Count(QStringLiteral("Exception, nearly. mReleaseProcessActive")), 1);
  EXPECT_EQ(state.lastError, QStringLiteral("Kameran är inte fjärrstyrd; bilden hämtades inte"));
  EXPECT_FALSE(QFile::exists(state.picturePath));
  EXPECT_TRUE(sim.Calls(QStringLiteral("EdsDownload")).isEmpty());
}

TEST_F(CaptureControllerTest, DisconnectEndsLiveViewRemoteModeAndTheSession) {
  OpenLiveView();
  controller->Disconnect();
  const vx::CameraFlags& flags = controller->Flags();
  // Joined with "or", this one check fails if any of the five flags is still set.
  EXPECT_FALSE(flags.connected || flags.enumerated || flags.active || flags.releaseActive ||
               flags.liveView);
  EXPECT_TRUE(state.lastError.isEmpty()) << state.lastError.toStdString();
  EXPECT_EQ(sim.Calls(QStringLiteral("EdsCloseSession")).size(), 1);
  controller->Disconnect();  // a second time: nothing more happens
  EXPECT_EQ(sim.Calls(QStringLiteral("EdsCloseSession")).size(), 1);
}

TEST_F(CaptureControllerTest, NoCameraFailsToConnectWithTheNoCameraText) {
  // The first controller must be gone before the scenario is replaced, since it was built on the
  // old camera. Its successor has no hooks, which a failed connection does not need.
  controller.reset();
  ASSERT_EQ(sim.LoadScenario(R"({"cameras": []})"), 0u);
  controller = std::make_unique<vx::CaptureController>(state, vx::CaptureServices{});
  EXPECT_FALSE(controller->Connect());
  EXPECT_EQ(state.lastError, QStringLiteral("Hittar ingen EOS-kamera ansluten till datorn"));
  EXPECT_FALSE(controller->Flags().connected);
  EXPECT_FALSE(controller->OpenRemote(false));  // remote mode needs the session first
}

}  // namespace
}  // namespace vxtest
