// Remote mode against the stand-in: the calls of RemoteStart, the shutter with
// its retries, downloads of pictures, movies and card files with their
// clean-ups, movie recording and the unsupported operations.
#include <QFileInfo>

#include "RemoteFixture.h"

namespace {

using namespace vx;
using camtest::camError;
using camtest::countOf;
using camtest::sdkCalls;
using camtest::sdkCallsOf;

// Each test drives one component made by connect() and reads results in three places: the journal
// of library calls, the component's counters, and the simulated camera itself. Tests call
// connect() themselves because it loads the scenario, creates the component and empties the
// journal; startRemote() has to follow it.
class RemoteCapture : public camtest::CameraTest {
 protected:
  // Remote mode and two pictures taken; the items the camera offered them
  // with, in order.
  std::vector<std::string> offerTwoPictures() {
    // connect() replaces the component and empties the journal, so the scan below sees only the
    // offers of these two pictures.
    connect();
    startRemote();
    takePicture();
    takePicture();
    std::vector<std::string> offered;
    // rfind with position 0 is a starts-with test. The prefix "->ObjectEvent(0x00000208, " is 26
    // characters long, so the item is the text from index 26 up to the first closing parenthesis.
    for (const auto& line : sdktest::journalLines())
      if (line.rfind("->ObjectEvent(0x00000208, ", 0) == 0)
        offered.push_back(line.substr(26, line.find(')') - 26));
    return offered;
  }
};

// One remote start: the protocol the camera speaks, the requested release mode, and the value
// expected in property 0x0B. The cases pair PC only with 2, camera only with 1 and both with 3,
// whichever protocol is used.
struct StartCase {
  bool newer;
  ReleaseModeType mode;
  int saveTo;
};

class RemoteStartCalls : public camtest::CameraTest,
                         public ::testing::WithParamInterface<StartCase> {};

TEST_P(RemoteStartCalls, MakesExactlyTheCallsOfItsProtocol) {
  const StartCase c = GetParam();
  // The two literals close around the flag, giving for example {"cameras":[{"newProtocol":true}]}.
  // The string is a named local, so the pointer passed to connect() stays valid during the load.
  const std::string scenario =
      std::string(R"({"cameras":[{"newProtocol":)") + (c.newer ? "true" : "false") + "}]}";
  connect(scenario.c_str());
  const RemoteFuncType f = startRemote(c.mode);

  // Both protocols begin with the same two calls and end with the status command. The newer one
  // puts a property read and the capacity in between, so five calls are expected instead of three,
  // and the comparison also pins their order.
  std::vector<std::string> expected{"EdsSetPropertyData", "EdsGetDeviceInfo"};
  if (c.newer) expected.insert(expected.end(), {"EdsGetPropertyData", "EdsSetCapacity"});
  expected.push_back("EdsSendStatusCommand");
  EXPECT_EQ(sdktest::callNames(), expected);
  const auto saveTo = sdkCallsOf("EdsSetPropertyData");
  // Fatal on purpose: the next line indexes the first entry, which must exist.
  ASSERT_EQ(saveTo.size(), 1u);
  // The closing parenthesis belongs to the searched text, so an expected 2 cannot match a longer
  // number that starts with 2.
  EXPECT_NE(saveTo[0].find("0x0000000B, 0, 4=" + std::to_string(c.saveTo) + ")"), std::string::npos)
      << saveTo[0];
  if (c.newer) {
    EXPECT_NE(sdkCallsOf("EdsGetPropertyData")[0].find("0x00000500"), std::string::npos);
    EXPECT_NE(sdkCallsOf("EdsSetCapacity")[0].find("{0x7FFFFFFF, 4096, 1}"), std::string::npos);
  }
  EXPECT_NE(sdkCallsOf("EdsSendStatusCommand")[0].find("0x00000001, 0)"), std::string::npos);
  // The journal shows what was sent; this reads what the camera holds afterwards. cameraU32 starts
  // from 0xDEADBEEF, so a read that fills in nothing cannot pass as a match.
  EXPECT_EQ(cameraU32(0x0B), static_cast<uint32_t>(c.saveTo));

  EXPECT_TRUE(f.DoSupportShootingPara);
  // With the default live-view setting the viewfinder flag follows the protocol. The next test
  // switches live view off and separates the two.
  EXPECT_EQ(f.DoSupportViewfinder, c.newer);
  EXPECT_FALSE(f.DoSupportZoom);
  EXPECT_FALSE(f.ReqViewfinderOffWhenShooting);
  EXPECT_FALSE(f.DoSupportAfLockUnlock);
  EXPECT_EQ(cam->ReleaseMode(), c.mode);
  EXPECT_EQ(cam->EDSDK().SupportViewfinder(), c.newer);
}

INSTANTIATE_TEST_SUITE_P(Protocols, RemoteStartCalls,
                         ::testing::Values(StartCase{false, ReleaseModeOnlyToPC, 2},
                                           StartCase{true, ReleaseModeOnlyToPC, 2},
                                           StartCase{true, ReleaseModeBothPCAndCamera, 3},
                                           StartCase{true, ReleaseModeOnlyToCamera, 1},
                                           StartCase{false, ReleaseModeOnlyToCamera, 1}));

// The capacity call depends on the protocol alone: without live view the viewfinder flag goes
// false, yet the call is still made once.
TEST_F(RemoteCapture, NewerCameraWithoutLiveViewStillSetsTheCapacity) {
  connect(R"({"cameras":[{"newProtocol":true,"liveView":false}]})");
  const RemoteFuncType f = startRemote();
  EXPECT_FALSE(f.DoSupportViewfinder);
  EXPECT_EQ(countOf(sdktest::callNames(), "EdsSetCapacity"), 1);
}

TEST_F(RemoteCapture, RefusedSaveTargetRaisesAndLeavesRemoteModeOff) {
  connect();
  // The fault is tied to property 0x0B and strikes once, so the start fails at its first library
  // call. The picture request below then shows from outside that remote mode was not entered.
  s.EdsSimSetFault("EdsSetPropertyData", 0x0B, 0xA005, 1, 1);
  EXPECT_EQ(camError([&] { startRemote(); }),
            "EdsSetPropertyData, kEdsPropID_SaveTo errorcode 0x0000A005, "
            "PTP vendor operation refused");
  EXPECT_EQ(camError([&] { cam->RemoteTakePicture(); }), "Camera not in remote mode");
}

// The shutter button: the first send, up to 25 retries 200 ms apart, and a
// last send whose failure raises.
struct ShutterCase {
  uint32_t failures;  // 0: every send fails
  // Expected number of EdsSendCommand calls, counting the first send, the retries and the last
  // send.
  int sends;
  // Expected number of 200 ms pauses. It stops at 25 because the last send follows the final retry
  // without another pause.
  int pauses;
  // Empty when the press succeeds in the end, since camError returns an empty string when nothing
  // is raised.
  const char* error;
};

class RemoteShutter : public camtest::CameraTest,
                      public ::testing::WithParamInterface<ShutterCase> {};

TEST_P(RemoteShutter, RetriesThroughTheSleeper) {
  const ShutterCase c = GetParam();
  connect();
  // Only command 4 fails, and the fault is set after connect() so that connecting is not affected.
  s.EdsSimSetFault("EdsSendCommand", 4, 0x81, 1, c.failures);
  EXPECT_EQ(camError([&] { cam->RemotePressShutter(RemoteShutterButtonHalfPressed); }), c.error);
  const auto sends = sdkCallsOf("EdsSendCommand");
  EXPECT_EQ(static_cast<int>(sends.size()), c.sends);
  for (const auto& line : sends) EXPECT_NE(line.find("0x00000004, 1)"), std::string::npos) << line;
  // Comparing with a vector of equal entries checks the number and the length of the pauses at
  // once. The fake clock records them, so 25 pauses of 200 ms do not cost the test five seconds.
  EXPECT_EQ(fake.pauses(), std::vector<int>(static_cast<size_t>(c.pauses), 200));
}

// Two failures give fail, pause, fail, pause, success: 3 sends and 2 pauses. With 26 failures the
// first send and all 25 retries fail, and the last send, number 27, succeeds. One more failure
// hits that last send too, and its error is raised.
INSTANTIATE_TEST_SUITE_P(
    Failures, RemoteShutter,
    ::testing::Values(ShutterCase{2, 3, 2, ""}, ShutterCase{25, 26, 25, ""},
                      ShutterCase{26, 27, 25, ""},
                      ShutterCase{27, 27, 25, "EdsSendCommand errorcode 0x00000081, Device busy"},
                      ShutterCase{0, 27, 25, "EdsSendCommand errorcode 0x00000081, Device busy"}));

TEST_F(RemoteCapture, ShutterNeedsAConnectedCameraButNoRemoteMode) {
  connect();
  // No startRemote() comes before this, so a successful send shows that the shutter does not
  // depend on remote mode.
  cam->RemotePressShutter(RemoteShutterButtonCompletelyPressedNonAF);
  EXPECT_NE(sdkCallsOf("EdsSendCommand")[0].find("0x00000004, 0x00010003)"), std::string::npos);
  cam->Disconnect();
  EXPECT_EQ(camError([&] { cam->RemotePressShutter(RemoteShutterButtonOff); }),
            "No camera is connected");
}

TEST_F(RemoteCapture, TwoPicturesDownloadInTheOrderOffered) {
  const std::vector<std::string> offered = offerTwoPictures();
  ASSERT_EQ(offered.size(), 2u);
  ASSERT_EQ(cam->EDSDK().PicturesToDownload(), 2);
  s.EdsSimClearJournal();

  cam->RemoteGetPicture(path("a.jpg"), PictureTypeFull);
  cam->RemoteGetPicture(path("b.jpg"), PictureTypeFull);
  // The opening parenthesis in the prefix keeps EdsDownloadComplete and EdsDownloadThumbnail out
  // of the result.
  const auto downloads = sdkCallsOf("EdsDownload(");
  ASSERT_EQ(downloads.size(), 2u);
  // The comma after the item ends the match, so an item whose text merely begins the same way is
  // not accepted.
  EXPECT_EQ(downloads[0].rfind("EdsDownload(" + offered[0] + ",", 0), 0u) << downloads[0];
  EXPECT_EQ(downloads[1].rfind("EdsDownload(" + offered[1] + ",", 0), 0u) << downloads[1];
  EXPECT_EQ(cam->EDSDK().PicturesToDownload(), 0);
  // FF D8 is the marker that opens every JPEG file.
  EXPECT_TRUE(readAll(path("a.jpg")).startsWith("\xFF\xD8"));
  EXPECT_TRUE(readAll(path("b.jpg")).startsWith("\xFF\xD8"));
  // Both counts at zero show that each download gave back its stream and its item.
  EXPECT_EQ(sdktest::live("item"), 0u);
  EXPECT_EQ(sdktest::live("stream"), 0u);
  EXPECT_EQ(camError([&] { cam->RemoteGetPicture(path("c.jpg"), PictureTypeFull); }),
            "There are no pictures to download");
}

TEST_F(RemoteCapture, FullDownloadMakesTheCallsInOrderAndReportsProgress) {
  connect();
  std::vector<int> progress;
  cam->SetOnRemoteTakePictureEvent([&](int p) { progress.push_back(p); });
  startRemote();
  takePicture();
  s.EdsSimClearJournal();
  cam->RemoteGetPicture(path("full.jpg"), PictureTypeFull);
  // The first release is the stream's and the second the item's. The stream is released before the
  // camera is told that the transfer is complete, and the item goes last because
  // EdsDownloadComplete still needs it.
  EXPECT_EQ(sdktest::callNames(),
            (std::vector<std::string>{"EdsCreateFileStream", "EdsGetDirectoryItemInfo",
                                      "EdsSetProgressCallback", "EdsDownload", "EdsRelease",
                                      "EdsDownloadComplete", "EdsRelease"}));
  const auto create = sdkCallsOf("EdsCreateFileStream")[0];
  // Only the end of the line is compared, because the path in front of it lies in a temporary
  // folder that differs from run to run.
  EXPECT_NE(create.find(", 1, 1)"), std::string::npos) << create;
  EXPECT_NE(sdkCallsOf("EdsSetProgressCallback")[0].find(", fn, 2, "), std::string::npos);
  EXPECT_EQ(cam->EDSDK().TypeOfFileTransfer(), FileTransferNotUsed);
  // Progress reports travel through the notification queue, so they have to be delivered before
  // the handler's list is compared.
  drainQueue();
  EXPECT_EQ(progress, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST_F(RemoteCapture, ThumbnailThenFullDownloadsTheSameItemTwice) {
  connect();
  startRemote();
  takePicture();
  s.EdsSimClearJournal();
  cam->RemoteGetPicture(path("thumb.jpg"), PictureTypeThumbnail);
  // A thumbnail neither completes nor releases the item; only the stream is released. That keeps
  // the picture waiting, and the full download can follow from the same item.
  EXPECT_EQ(sdktest::callNames(), (std::vector<std::string>{"EdsCreateFileStream",
                                                            "EdsDownloadThumbnail", "EdsRelease"}));
  EXPECT_EQ(cam->EDSDK().PicturesToDownload(), 1);
  cam->RemoteGetPicture(path("full.jpg"), PictureTypeFull);
  EXPECT_EQ(cam->EDSDK().PicturesToDownload(), 0);
  const auto thumbItem = sdkCallsOf("EdsDownloadThumbnail(")[0];
  const auto fullItem = sdkCallsOf("EdsDownload(")[0];
  // The offsets are the lengths of the prefixes: 21 for "EdsDownloadThumbnail(" and 12 for
  // "EdsDownload(". What is left up to the comma is the item each call was given.
  EXPECT_EQ(thumbItem.substr(21, thumbItem.find(',') - 21),
            fullItem.substr(12, fullItem.find(',') - 12));
  const QByteArray thumb = readAll(path("thumb.jpg"));
  const QByteArray full = readAll(path("full.jpg"));
  EXPECT_TRUE(thumb.startsWith("\xFF\xD8"));
  EXPECT_GT(full.size(), thumb.size());
}

TEST_F(RemoteCapture, FailedThumbnailReleasesTheStreamAndKeepsThePicture) {
  connect();
  startRemote();
  takePicture();
  s.EdsSimClearJournal();
  s.EdsSimSetFault("EdsDownloadThumbnail", -1, 0x07, 1, 1);
  EXPECT_EQ(camError([&] { cam->RemoteGetPicture(path("t.jpg"), PictureTypeThumbnail); }),
            "EdsDownloadThumbnail errorcode 0x00000007, Not supported");
  // The same three calls as for a thumbnail that succeeds: the failure does not skip the stream's
  // release.
  EXPECT_EQ(sdktest::callNames(), (std::vector<std::string>{"EdsCreateFileStream",
                                                            "EdsDownloadThumbnail", "EdsRelease"}));
  EXPECT_EQ(sdktest::live("stream"), 0u);
  EXPECT_EQ(cam->EDSDK().PicturesToDownload(), 1);
}

// File names: 254 characters are accepted, 255 raise before any camera call.
TEST_F(RemoteCapture, FileNameOf254CharactersIsAcceptedAnd255Raise) {
  connect();
  startRemote();
  takePicture();
  // The long folder takes up much of the path, so the file name itself stays within the 255
  // characters that common file systems allow for one name.
  QString folder = tmp.path() + QLatin1Char('/') + QString(100, QLatin1Char('d'));
  ASSERT_TRUE(QDir().mkpath(folder));
  // One character is for the slash and four for ".jpg". With a folder of 120 characters rest is
  // 129, and 120 + 1 + 129 + 4 = 254.
  const qsizetype rest = 254 - folder.size() - 1 - 4;
  // Fails when the temporary folder is so deep that no room is left for a name.
  ASSERT_GT(rest, 0);
  ASSERT_LT(rest, 250);
  const QString name254 = folder + QLatin1Char('/') + QString(rest, QLatin1Char('n')) + ".jpg";
  const QString name255 = folder + QLatin1Char('/') + QString(rest + 1, QLatin1Char('n')) + ".jpg";
  ASSERT_EQ(name254.size(), 254);
  ASSERT_EQ(name255.size(), 255);

  s.EdsSimClearJournal();
  EXPECT_EQ(camError([&] { cam->RemoteGetPicture(name255, PictureTypeFull); }),
            "Filename " + name255 + " too long");
  EXPECT_TRUE(sdktest::callNames().empty());
  // The refused name costs nothing: the picture still waits and is fetched by the next call under
  // the shorter name.
  EXPECT_EQ(cam->EDSDK().PicturesToDownload(), 1);
  cam->RemoteGetPicture(name254, PictureTypeFull);
  EXPECT_TRUE(QFileInfo(name254).size() > 0);
}

// A stream that cannot be created is treated like a failed download: the
// item is completed, released and removed, so the next notification
// downloads the next picture.
TEST_F(RemoteCapture, FailedStreamCreationRemovesTheItem) {
  connect();
  startRemote();
  takePicture();
  takePicture();
  s.EdsSimClearJournal();
  s.EdsSimSetFault("EdsCreateFileStream", -1, 0x23, 1, 1);
  EXPECT_EQ(camError([&] { cam->RemoteGetPicture(path("locked.jpg"), PictureTypeFull); }),
            "EdsCreateFileStream errorcode 0x00000023, File open error");
  // There is no stream to release here, so the single release is the item's.
  EXPECT_EQ(sdktest::callNames(),
            (std::vector<std::string>{"EdsCreateFileStream", "EdsDownloadComplete", "EdsRelease"}));
  EXPECT_EQ(cam->EDSDK().PicturesToDownload(), 1);
  EXPECT_EQ(sdktest::live("item"), 1u);
  cam->RemoteGetPicture(path("second.jpg"), PictureTypeFull);
  EXPECT_EQ(cam->EDSDK().PicturesToDownload(), 0);
  EXPECT_EQ(sdktest::live("item"), 0u);
}

// A picture that will not be downloaded is completed and released, and the
// next download takes the picture after it.
TEST_F(RemoteCapture, DiscardedPictureMakesWayForTheNext) {
  const std::vector<std::string> offered = offerTwoPictures();
  ASSERT_EQ(offered.size(), 2u);
  s.EdsSimClearJournal();
  cam->RemoteDiscardPicture();
  // Whole journal lines are compared, which pins the item and the result of each call as well as
  // their order.
  EXPECT_EQ(sdkCalls(),
            (std::vector<std::string>{"EdsDownloadComplete(" + offered[0] + ") -> 0x00000000",
                                      "EdsRelease(" + offered[0] + ") -> 0x00000000 => 0"}));
  EXPECT_EQ(cam->EDSDK().PicturesToDownload(), 1);
  EXPECT_EQ(sdktest::live("item"), 1u);
  s.EdsSimClearJournal();
  cam->RemoteGetPicture(path("second.jpg"), PictureTypeFull);
  const auto downloads = sdkCallsOf("EdsDownload(");
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].rfind("EdsDownload(" + offered[1] + ",", 0), 0u) << downloads[0];
  // None waiting: nothing to do, no call.
  s.EdsSimClearJournal();
  cam->RemoteDiscardPicture();
  EXPECT_TRUE(sdkCalls().empty());
  EXPECT_EQ(sdktest::live("item"), 0u);
}

// Pictures still waiting when the component goes are given back to the
// camera; after the end of the SDK nothing is left to give back.
TEST_F(RemoteCapture, WaitingPicturesAreReleasedWithTheComponent) {
  ASSERT_EQ(offerTwoPictures().size(), 2u);
  ASSERT_EQ(sdktest::live("item"), 2u);
  // Destroying the component while the SDK is still open must release both waiting items.
  cam.reset();
  EXPECT_EQ(sdktest::live("item"), 0u);

  ASSERT_EQ(offerTwoPictures().size(), 2u);
  cam->Disconnect();
  cam->CloseCameraEnumeration();
  // Emptied after the enumeration is closed, so the check below counts only what the destructor
  // itself calls.
  s.EdsSimClearJournal();
  cam.reset();
  EXPECT_TRUE(sdkCallsOf("EdsRelease(").empty());
}

// Every clean-up step runs. A picture that arrived whole is kept and the first
// failure after it is handed back; otherwise the first failure is raised.
TEST_F(RemoteCapture, CleanUpRunsEveryStepAndRaisesTheFirstFailure) {
  connect();
  startRemote();
  takePicture();
  takePicture();
  s.EdsSimClearJournal();
  s.EdsSimSetFault("EdsRelease", -1, 0x61, 1, 1);  // the stream's release
  QString afterArrival;
  // The empty message shows that nothing was raised; the failure comes back as the return value
  // instead, because the picture had already arrived.
  EXPECT_EQ(camError([&] { afterArrival = cam->RemoteGetPicture(path("a.jpg"), PictureTypeFull); }),
            "");
  EXPECT_EQ(afterArrival, "EdsRelease errorcode 0x00000061, Invalid handle");
  const QByteArray whole = readAll(path("a.jpg"));
  // FF D8 opens a JPEG and FF D9 ends it, so both together show that the file was written to its
  // end.
  EXPECT_TRUE(whole.startsWith("\xFF\xD8") && whole.endsWith("\xFF\xD9"));
  EXPECT_EQ(countOf(sdktest::callNames(), "EdsDownloadComplete"), 1);
  // The failed release of the stream does not stop the item from being completed, released and
  // taken off the list.
  EXPECT_EQ(countOf(sdktest::callNames(), "EdsRelease"), 2);
  EXPECT_EQ(cam->EDSDK().PicturesToDownload(), 1);

  s.EdsSimClearJournal();
  s.EdsSimSetFault("EdsDownload", -1, 0xC1, 1, 1);
  // Two steps fail in this download. The raised message must name EdsDownload, the earlier one,
  // and the later failure must not replace it.
  s.EdsSimSetFault("EdsDownloadComplete", -1, 0x02, 1, 1);
  EXPECT_EQ(camError([&] { cam->RemoteGetPicture(path("b.jpg"), PictureTypeFull); }),
            "EdsDownload errorcode 0x000000C1, Communication disconnected");
  EXPECT_EQ(sdktest::callNames(),
            (std::vector<std::string>{"EdsCreateFileStream", "EdsGetDirectoryItemInfo",
                                      "EdsSetProgressCallback", "EdsDownload", "EdsRelease",
                                      "EdsDownloadComplete", "EdsRelease"}));
  // A failed download also uses up its picture: the item is gone from the list and is not offered
  // again.
  EXPECT_EQ(cam->EDSDK().PicturesToDownload(), 0);
  EXPECT_EQ(cam->EDSDK().TypeOfFileTransfer(), FileTransferNotUsed);
}

// A card that fills up: shots to the card go on while it has room, then the
// shutter is refused with the camera's reason and no picture is offered.
TEST_F(RemoteCapture, FullCardRefusesTheShutterWithTheCamerasReason) {
  // Two shots take 20,000,000 of the 25,000,000 bytes. The 5,000,000 left are too few for a third
  // shot of 10,000,000.
  connect(R"({"cameras": [{"shutterDelayMs": 0,
                           "card": {"capacity": 25000000, "shotSize": 10000000}}]})");
  startRemote(ReleaseModeOnlyToCamera);
  takePicture();
  takePicture();
  EXPECT_EQ(cam->EDSDK().CFPicturesToDownload(), 2);
  EXPECT_EQ(camError([&] { cam->RemoteTakePicture(); }),
            "EdsSendCommand errorcode 0x00000084, Device memory full");
  // Waiting until the camera is idle lets a late offer arrive first, so the unchanged count really
  // means that nothing was offered.
  ASSERT_EQ(s.EdsSimWaitIdle(10000), 0u);
  EXPECT_EQ(cam->EDSDK().CFPicturesToDownload(), 2);
}

TEST_F(RemoteCapture, PicturesSavedToTheCardArriveAsCardFiles) {
  connect();
  std::vector<int> cardProgress;
  std::vector<int> movieProgress;
  cam->SetOnGetPictureEvent([&](int p) { cardProgress.push_back(p); });
  cam->SetOnRemoteGetMovieEvent([&](int p) { movieProgress.push_back(p); });
  startRemote(ReleaseModeOnlyToCamera);
  takePicture();
  ASSERT_EQ(cam->EDSDK().CFPicturesToDownload(), 1);
  // A picture on the card does not count as a movie: the two kinds wait in separate lists.
  EXPECT_EQ(camError([&] { cam->RemoteGetMovie(path("m.mov"), false); }),
            "There are no movies to download");
  s.EdsSimClearJournal();
  // With true the file is deleted from the card after the transfer. The deletion comes between
  // completing and releasing, because it still needs the item.
  cam->RemoteGetCFPicture(path("card.jpg"), true);
  EXPECT_EQ(
      sdktest::callNames(),
      (std::vector<std::string>{"EdsCreateFileStream", "EdsGetDirectoryItemInfo",
                                "EdsSetProgressCallback", "EdsDownload", "EdsRelease",
                                "EdsDownloadComplete", "EdsDeleteDirectoryItem", "EdsRelease"}));
  EXPECT_EQ(cam->EDSDK().CFPicturesToDownload(), 0);
  EXPECT_TRUE(readAll(path("card.jpg")).startsWith("\xFF\xD8"));
  drainQueue();
  EXPECT_EQ(cardProgress.size(), 11u);
  // A card transfer reports to both handlers, so the movie handler sees the same eleven steps, 0
  // to 100 by tens, even for a picture.
  EXPECT_EQ(movieProgress, cardProgress);
  EXPECT_EQ(camError([&] { cam->RemoteGetCFPicture(path("x.jpg"), false); }),
            "There are no pictures on CF card to download");
}

TEST_F(RemoteCapture, MovieFilesGoToTheMovieList) {
  connect();
  startRemote();
  ASSERT_EQ(s.EdsSimAddCardFile(0, "MVI_0001.MOV", 5000), 0u);
  ASSERT_EQ(s.EdsSimAddCardFile(0, "IMG_0100.JPG", 0), 0u);
  ASSERT_EQ(s.EdsSimWaitIdle(5000), 0u);
  EXPECT_EQ(cam->EDSDK().MoviesToDownload(), 1);
  EXPECT_EQ(cam->EDSDK().CFPicturesToDownload(), 1);
  // remoteEvents is filled by the component's event handler, which runs only when the queue is
  // processed.
  drainQueue();
  EXPECT_EQ(remoteEvents,
            (std::vector<RemoteEventCallbackType>{RemoteEventCallbackReleaseMovieReady,
                                                  RemoteEventCallbackReleaseImageFromCFCardReady}));
  cam->RemoteGetMovie(path("movie.mov"), false);
  EXPECT_EQ(QFileInfo(path("movie.mov")).size(), 5000);
  // Passing false leaves the file on the card; only the entry in the movie list goes away.
  EXPECT_EQ(countOf(sdktest::callNames(), "EdsDeleteDirectoryItem"), 0);
  EXPECT_EQ(cam->EDSDK().MoviesToDownload(), 0);
}

// A file that did not reach the computer is not deleted from the card.
TEST_F(RemoteCapture, FailedCardDownloadKeepsTheFileOnTheCard) {
  connect();
  startRemote();
  ASSERT_EQ(s.EdsSimAddCardFile(0, "MVI_0002.MOV", 3000), 0u);
  ASSERT_EQ(s.EdsSimWaitIdle(5000), 0u);
  s.EdsSimClearJournal();
  s.EdsSimSetFault("EdsDownload", -1, 0x81, 1, 1);
  // Deletion is requested here, so its absence below comes from the failed transfer and not from
  // the argument.
  EXPECT_FALSE(camError([&] { cam->RemoteGetMovie(path("movie.mov"), true); }).isEmpty());
  EXPECT_EQ(countOf(sdktest::callNames(), "EdsDeleteDirectoryItem"), 0);
  EXPECT_EQ(countOf(sdktest::callNames(), "EdsDownloadComplete"), 1);
  // The entry leaves the list although the file stays on the card, so asking again would not fetch
  // this movie.
  EXPECT_EQ(cam->EDSDK().MoviesToDownload(), 0);
}

// One switch of the recording property: start or end, how many writes fail (0 for every one), the
// expected one-second pauses, and the message, empty on success.
struct RecordCase {
  bool start;
  uint32_t failures;
  int pauses;
  const char* error;
};

class RemoteMovieRecording : public camtest::CameraTest,
                             public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RemoteMovieRecording, RetriesFiveTimesASecondApart) {
  const RecordCase c = GetParam();
  connect();
  startRemote();
  // Ending needs a recording in progress. It is started before the fault is set, so that the fault
  // strikes only the ending, and the journal is emptied so that only the writes of the ending
  // remain.
  if (!c.start) {
    cam->RemoteStartMovieRecording();
    s.EdsSimClearJournal();
  }
  s.EdsSimSetFault("EdsSetPropertyData", 0x510, 0x81, 1, c.failures);
  const QString error = camError([&] {
    if (c.start) {
      cam->RemoteStartMovieRecording();
    } else {
      cam->RemoteEndMovieRecording();
    }
  });
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(fake.pauses(), std::vector<int>(static_cast<size_t>(c.pauses), 1000));
  const auto writes = sdkCallsOf("EdsSetPropertyData");
  ASSERT_FALSE(writes.empty());
  // The last write is the one to check: in the start cases the journal still holds the save target
  // written by startRemote(). Starting writes 4 and ending writes 0.
  EXPECT_NE(writes.back().find(c.start ? "4=4)" : "4=0)"), std::string::npos) << writes.back();
  if (error.isEmpty()) {
    EXPECT_EQ(cameraU32(0x510), c.start ? 4u : 0u);
  }
}

// Five failures are still survived, after five pauses. When every write fails, the error is raised
// after the same five pauses and its text names the switch that failed.
INSTANTIATE_TEST_SUITE_P(
    Switches, RemoteMovieRecording,
    ::testing::Values(
        RecordCase{true, 1, 1, ""}, RecordCase{true, 5, 5, ""},
        RecordCase{
            true, 0, 5,
            "EdsSetPropertyData, kEdsPropID_Record - start errorcode 0x00000081, Device busy"},
        RecordCase{
            false, 0, 5,
            "EdsSetPropertyData, kEdsPropID_Record - end errorcode 0x00000081, Device busy"}));

TEST_F(RemoteCapture, RecordingStateIsGuarded) {
  connect();
  // The message is about recording although remote mode is off as well, so the recording state is
  // what this call reports.
  EXPECT_EQ(camError([&] { cam->RemoteEndMovieRecording(); }),
            "Camera not in movie recording mode");
  startRemote();
  cam->RemoteStartMovieRecording();
  EXPECT_EQ(camError([&] { cam->RemoteStartMovieRecording(); }),
            "Camera already in recording mode");
  startRemote();  // a new remote start forgets the recording
  EXPECT_EQ(camError([&] { cam->RemoteEndMovieRecording(); }),
            "Camera not in movie recording mode");
}

TEST_F(RemoteCapture, ZoomAndAutofocusLockAreNotSupported) {
  connect();
  // The session object is called directly first, where all three operations raise. The component's
  // own methods behave differently further down.
  TEDSDK& sdk = cam->EDSDK();
  EXPECT_EQ(camError([&] { sdk.RemoteGetZoomPos(); }),
            "RemoteGetZoomPos is not supported for your EOS camera.");
  EXPECT_EQ(camError([&] { sdk.RemoteSetZoomPos(3); }),
            "RemoteSetZoomPos is not supported for your EOS camera.");
  EXPECT_EQ(camError([&] { sdk.RemoteAFLock(true); }),
            "RemoteAFLock is not supported for your EOS camera.");
  // The component checks for remote mode before anything else, so its message differs from the
  // session's.
  EXPECT_EQ(camError([&] { cam->RemoteGetZoomPos(); }), "Camera not in remote mode");
  startRemote();
  s.EdsSimClearJournal();
  // In remote mode the component answers zoom requests without raising: reading gives zeros,
  // setting does nothing, and neither reaches the library. The autofocus lock still raises.
  const RemoteZoomCapabilityType zoom = cam->RemoteGetZoomPos();
  EXPECT_EQ(zoom.CurrentZoomPos + zoom.MaxOpticalZoomPos + zoom.MaxZoomPos, 0);
  cam->RemoteSetZoomPos(2);
  EXPECT_TRUE(sdktest::callNames().empty());
  EXPECT_EQ(camError([&] { cam->RemoteAFLock(false); }),
            "RemoteAFLock is not supported for your EOS camera.");
}

TEST_F(RemoteCapture, AvailableShotsAreReadFromTheCamera) {
  connect();
  startRemote();
  EXPECT_GT(cam->RemoteGetNumberOfAvailableShots(), 0);
  // The fault is set after the successful read and bound to property 0x40A, so the second read
  // fails and its message names the property.
  s.EdsSimSetFault("EdsGetPropertyData", 0x40A, 0x81, 1, 1);
  EXPECT_EQ(camError([&] { cam->RemoteGetNumberOfAvailableShots(); }),
            "EdsGetPropertyData, kEdsPropID_AvailableShots errorcode 0x00000081, Device busy");
}

}  // namespace
