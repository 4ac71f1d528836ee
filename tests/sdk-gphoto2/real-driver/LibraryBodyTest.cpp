// The camera library of <build>/bin-camera/ loaded in the test, and the
// plug-in's camera component on it, through the real libgphoto2 to a virtual
// EOS body: a picture kept on the card, the focus drive the body counts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "BodyRun.h"
#include "camera/CamRemote.h"
#include "camera/EDSDK.h"
#include "fixtures/FakeClock.h"
#include "fixtures/ScopedEnv.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "sdk-contract/EdsLibrary.h"
#include "sdk-contract/EventRecorder.h"

namespace gp2test {
namespace {

const std::string kRedist = VX_CAMERA_MODULE_DIR "/Canon_EOS_SDK_redist";

// A body of its own, HOME and the library's journal in the test's folder.
class LibraryBodyTest : public ::testing::Test {
 protected:
  BodyRun body;
  QTemporaryDir dir;
  // Held for the whole test, since each guard keeps its variable set while it lives. Declared
  // last, they are destroyed first, before the folder they point into is removed.
  std::vector<std::unique_ptr<vxtest::ScopedEnv>> env;

  void startBody(const std::string& scenario = "{}") {
    // The body starts first because camera() contains its port, which is known only once it
    // listens.
    ASSERT_GT(body.start(scenario), 0) << "vxeosbody did not start";
    QDir().mkpath(dir.filePath(QStringLiteral("home")));
    env.push_back(std::make_unique<vxtest::ScopedEnv>("EDSDK_GP2_CAMERA", body.camera().toUtf8()));
    env.push_back(
        std::make_unique<vxtest::ScopedEnv>("HOME", dir.filePath(QStringLiteral("home")).toUtf8()));
    env.push_back(std::make_unique<vxtest::ScopedEnv>(
        "EDSDK_GP2_JOURNAL", dir.filePath(QStringLiteral("journal.txt")).toUtf8()));
  }
  std::string journal() const { return fileText(dir.filePath(QStringLiteral("journal.txt"))); }
};

// Loaded at the first use and then shared by the tests of this process. Each test that uses it
// therefore pairs the EdsInitializeSDK in firstCamera with an EdsTerminateSDK at its end.
edstest::EdsLibrary& cameraLibrary() {
  static edstest::EdsLibrary instance(kRedist + "/EDSDK.DLL");
  return instance;
}

// The library started and the first camera of its list (the body), no session yet.
EdsBaseRef firstCamera(edstest::EdsLibrary& s) {
  EXPECT_EQ(s.EdsInitializeSDK(), 0u);
  EdsBaseRef list = nullptr, camera = nullptr;
  EXPECT_EQ(s.EdsGetCameraList(&list), 0u);
  EXPECT_EQ(s.EdsGetChildAtIndex(list, 0, &camera), 0u);
  // The camera has a reference of its own, so the list can go now; the caller has to release the
  // camera. The checks here do not stop the test, so callers test the result for null.
  EXPECT_EQ(s.EdsRelease(list), 0u);
  return camera;
}

// The item must arrive as an event, carry the body's file name and size, and download to the same
// bytes. Afterwards the body's journal must show that the picture was left on the card.
TEST_F(LibraryBodyTest, PictureForTheCardIsAnnouncedAndDownloadsAsTheBodyServedIt) {
  QFile source(body.path(QStringLiteral("picture.jpg")));
  ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  QByteArray served(1300000, '\0');
  // The value follows from the index: bytes 0, 1 and 2 are 0, 221 and 187 (7919 >> 3 is 989, and
  // 989 - 768 is 221). The pattern repeats only every 2048 bytes, so data shifted by less than
  // that does not compare equal.
  for (qsizetype i = 0; i < served.size(); ++i) served[i] = static_cast<char>((i * 7919) >> 3);
  source.write(served);
  source.close();
  startBody(R"({"capture": {"source": "picture.jpg"}})");
  edstest::EdsLibrary& s = cameraLibrary();
  ASSERT_TRUE(s.missing.empty()) << s.missing;
  edstest::EventRecorder rec;
  const EdsBaseRef camera = firstCamera(s);
  ASSERT_NE(camera, nullptr);
  // Registered before the session opens and the shutter is released, so the announcement of the
  // picture cannot come before there is someone to hear it.
  ASSERT_EQ(s.EdsSetObjectEventHandler(camera, 0x200, &edstest::EventRecorder::onObject, &rec), 0u);
  ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  uint32_t card = 1;
  // Has to come before the release: it decides whether the body's journal says card or ram for
  // this picture.
  ASSERT_EQ(s.EdsSetPropertyData(camera, 0x0B, 0, sizeof card, &card), 0u);
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  const EdsBaseRef item = rec.waitFor('o', 0x204, 10000).item;
  ASSERT_NE(item, nullptr) << journal();
  EdsDirectoryItemInfo info{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(item, &info), 0u);
  EXPECT_STREQ(info.fileName, "IMG_0001.JPG");
  ASSERT_EQ(info.size, static_cast<uint64_t>(served.size()));
  EdsBaseRef stream = nullptr;
  ASSERT_EQ(s.EdsCreateMemoryStream(0, &stream), 0u);
  ASSERT_EQ(s.EdsDownload(item, info.size, stream), 0u);
  const std::vector<uint8_t> got = s.bytesOf(stream);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(got.data()), qsizetype(got.size())), served);
  // Called as for any download, yet for a card picture it must not reach the body as a
  // transfer-complete, which the journal check below makes sure of.
  EXPECT_EQ(s.EdsDownloadComplete(item), 0u);
  EXPECT_EQ(s.EdsRelease(stream), 0u);
  EXPECT_EQ(s.EdsRelease(item), 0u);
  EXPECT_EQ(s.EdsCloseSession(camera), 0u);
  EXPECT_EQ(s.EdsRelease(camera), 0u);
  EXPECT_EQ(s.EdsTerminateSDK(), 0u);

  // Read after the session is closed and the library ended, so a deletion made while closing would
  // be seen too.
  const std::string seen = body.journal();
  EXPECT_NE(seen.find("capture IMG_0001.JPG card 1300000"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("transfer-complete"), std::string::npos) << "a card picture was dropped";
  EXPECT_EQ(seen.find("DeleteObject"), std::string::npos) << "the card picture was deleted";
}

// Once frames came the driver is asked for them without its log; a body that
// then has none for longer than the driver waits (0xA102, told only in that
// log) skips frames with 0xA102, and live view goes on.
TEST_F(LibraryBodyTest, FramesTheBodyHasNotReadyAfterOthersAreSkipped) {
  startBody(R"({"faults": {"not_ready_frames": {"after": 3, "count": 80}}})");
  edstest::EdsLibrary& s = cameraLibrary();
  ASSERT_TRUE(s.missing.empty()) << s.missing;
  const EdsBaseRef camera = firstCamera(s);
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  // Live view is switched on by these two writes, in this order, before the first frame is asked
  // for.
  for (const auto& [id, value] : {std::pair<uint32_t, uint32_t>{0x501, 1}, {0x500, 2}})
    ASSERT_EQ(s.EdsSetPropertyData(camera, id, 0, sizeof value, &value), 0u);
  std::vector<EdsError> answers;
  bool skipped = false, cameBack = false;
  // Ends at the first good frame after a skipped one. The limit of 12 calls keeps the test from
  // running on if live view never recovers.
  while (answers.size() < 12 && !cameBack) {
    // Each try gets a new stream and image and releases both, so data from an earlier frame cannot
    // pass for the next one.
    EdsBaseRef stream = nullptr, evf = nullptr;
    ASSERT_EQ(s.EdsCreateMemoryStream(0, &stream), 0u);
    ASSERT_EQ(s.EdsCreateEvfImageRef(stream, &evf), 0u);
    answers.push_back(s.EdsDownloadEvfImage(camera, evf));
    skipped = skipped || answers.back() == 0xA102;
    cameBack = skipped && answers.back() == 0;
    EXPECT_EQ(s.EdsRelease(evf), 0u);
    EXPECT_EQ(s.EdsRelease(stream), 0u);
  }
  EXPECT_EQ(s.EdsCloseSession(camera), 0u);
  EXPECT_EQ(s.EdsRelease(camera), 0u);
  EXPECT_EQ(s.EdsTerminateSDK(), 0u);

  std::string told;
  for (EdsError a : answers) told += " " + std::to_string(a);
  // Three good frames and at least one more answer are needed; this also keeps the loop over the
  // first three within the vector.
  ASSERT_GE(answers.size(), 4u) << told;
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(answers[i], 0u) << told;
  for (EdsError a : answers) EXPECT_TRUE(a == 0 || a == 0xA102) << told;
  EXPECT_TRUE(skipped) << told;
  EXPECT_TRUE(cameBack) << "live view did not go on:" << told;
  const std::string j = journal();
  EXPECT_NE(j.find("gp_camera_capture_preview() -> -1 (Unspecified error) \""), std::string::npos)
      << j;
  EXPECT_NE(j.find("(0xa102"), std::string::npos) << j;
  // The body counts its refusals, not the library's calls. At most 12 calls were made here, so a
  // single skipped frame stands for many refusals, and all 80 must be used up before a frame can
  // come again.
  EXPECT_EQ(countOf(body.journal(), "fault not-ready"), 80) << "the body's fault did not run out";
}

// The plug-in's camera component drives the lens; the body counts each step.
TEST_F(LibraryBodyTest, FocusButtonsDriveTheBodysLensStepByStep) {
  startBody();
  // The folder of this library is put in front of the search path, so it is found before any other
  // of the same name. The old value is put back at the end for the tests that follow.
  const QString savedPath = vx::pathVariable();
  ASSERT_TRUE(
      vx::setPathVariable(QString::fromStdString(kRedist) + vx::pathListSeparator() + savedPath));
  // The loaded library and the device list outlive a single test, so both are reset here and again
  // at the end; otherwise a camera from another test could be found.
  vx::resetEDSDKForTests();
  vx::eosDeviceList().clear();
  vxtest::FakeClock clock;
  std::optional<vx::ScopedClock> clockGuard(clock);
  {
    // The inner block ends the component's life before the library it uses is reset below.
    vx::TCamRemote cam;
    cam.SetEOSViewfinderRefreshInterval(0);
    cam.OpenCameraEnumeration();
    ASSERT_EQ(cam.Connect(vx::CamModEOS, 0).CameraModel, vx::CamModEOS) << journal();
    cam.RemoteStart(vx::ReleaseModeOnlyToPC, vx::ReleaseDataKindTakeOnlyPicture, false, QString());
    cam.RemoteStartViewfinder(false);
    cam.RemoteSetViewfinderDriveLens(vx::RemoteViewFinderDriveLensNear2);
    cam.RemoteSetViewfinderDriveLens(vx::RemoteViewFinderDriveLensNear2);
    // Two steps one way and one of another size the other way, so a lost, doubled or reversed step
    // changes the counts.
    cam.RemoteSetViewfinderDriveLens(vx::RemoteViewFinderDriveLensFar3);
    cam.RemoteActivateViewfinderAuto(true);
    cam.RemoteStopViewfinder();
    cam.RemoteEnd();
    cam.Disconnect();
    cam.CloseCameraEnumeration();
  }
  vx::resetEDSDKForTests();
  vx::eosDeviceList().clear();
  vx::setPathVariable(savedPath);
  const std::string seen = body.journal();
  EXPECT_EQ(countOf(seen, "lens near 2\n"), 2) << seen;
  EXPECT_EQ(countOf(seen, "lens far 3\n"), 1) << seen;
  // The total of three rules out steps beyond those asked for, such as one caused by the
  // autofocus.
  EXPECT_EQ(countOf(seen, "lens "), 3) << seen;
  EXPECT_EQ(countOf(seen, "focus ok\n"), 1) << "the autofocus did not run: " << seen;
}

}  // namespace
}  // namespace gp2test
