// Card browsing against the stand-in: the walk of the card with its
// thumbnails, downloads and deletions by position, and the releases.
#include <QFileInfo>

#include "RemoteFixture.h"

namespace {

using namespace vx;
using camtest::camError;
using camtest::countOf;
using camtest::sdkCallsOf;

// Two folders; a RAW file and a lower-case ".jpg" get no thumbnail.
const char* const kCard = R"({"cameras":[{"card":{"folders":[{"name":"DCIM","folders":[
    {"name":"100CANON","files":[{"name":"A_0001.JPG"},{"name":"B_0002.CR2"},{"name":"c_0003.jpg"}]},
    {"name":"101CANON","files":[{"name":"D_0004.JPG"},{"name":"E_0005.JPG","attributes":1}]}]}]}}]})";

// Fixture that holds the caller's copy of the card list. The component keeps its own list of items
// beside it, and several tests check that the two stay in step.
class Card : public camtest::CameraTest {
 protected:
  ImageListType list;

  void open(bool thumbnails = false, const char* scenario = kCard) {
    connect(scenario);
    list = cam->OpenCameraCollection(QString(), thumbnails);
  }
  void TearDown() override {
    // Tests that free the component themselves leave cam null. For the others the close comes
    // before the base teardown, while the component still exists, and a repeated close does no
    // harm.
    if (cam) cam->CloseCameraCollection(list);
    CameraTest::TearDown();
  }
  std::vector<QString> names() const {
    std::vector<QString> out;
    for (const ImageDataType& e : list) out.push_back(e.NameOfImage);
    return out;
  }
};

TEST_F(Card, ListsTheFoldersInOrderWithThumbnailsForUpperCaseJpg) {
  open(true);
  EXPECT_EQ(names(), (std::vector<QString>{"A_0001.JPG", "B_0002.CR2", "c_0003.jpg", "D_0004.JPG",
                                           "E_0005.JPG"}));
  // In list order: the .CR2 file and the lower-case .jpg are the two without a thumbnail.
  const std::vector<bool> hasThumbnail{true, false, false, true, true};
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Thumbnail.has_value(), hasThumbnail[i]) << i;
    EXPECT_FALSE(list[i].RAWJpegExists);
    if (!list[i].Thumbnail) continue;
    // A JPEG stream starts with FF D8 and ends with FF D9, so the copy is complete at both ends.
    EXPECT_TRUE(list[i].Thumbnail->startsWith("\xFF\xD8"));
    EXPECT_TRUE(list[i].Thumbnail->endsWith("\xFF\xD9"));
  }
  // One-byte reads until a read delivers nothing: length + 1 reads per thumbnail.
  qsizetype bytes = 0;
  for (const ImageDataType& e : list) bytes += e.Thumbnail ? e.Thumbnail->size() : 0;
  // A thumbnail of n bytes takes n + 1 reads, the last one delivering nothing. With three
  // thumbnails that makes 3 reads on top of the total number of bytes.
  EXPECT_EQ(countOf(sdktest::callNames(), "EdsRead"), bytes + 3);
  // One memory stream per file, released; the folders are released after their walk.
  EXPECT_EQ(countOf(sdktest::callNames(), "EdsCreateMemoryStream"), 5);
  EXPECT_EQ(sdktest::live("stream"), 0u);
  EXPECT_EQ(sdktest::live("folder"), 0u);
  // The five items and the volume stay referenced while the card is open, since later downloads
  // and deletions go by position in that list.
  EXPECT_EQ(sdktest::live("item"), 5u);
  EXPECT_EQ(sdktest::live("volume"), 1u);
}

TEST_F(Card, ThumbnailCopyStopsAfterLengthPlusOneReads) {
  open(false, R"({"cameras":[{"card":{"folders":[{"name":"DCIM","files":[{"name":"X.JPG"}]}]}}]})");
  cam->CloseCameraCollection(list);
  // The first opening only served to connect. Clearing the journal limits the count of reads to
  // the second one.
  s.EdsSimClearJournal();
  // A length that the stream never reaches: the copy still ends.
  s.EdsSimSetFault("EdsGetLength", -1, 0, 1, 0);
  list = cam->OpenCameraCollection(QString(), true);
  ASSERT_EQ(list.size(), 1u);
  ASSERT_TRUE(list[0].Thumbnail.has_value());
  // The limit of length + 1 reads works out at 0 + 1 = 1 here, and that single read delivers one
  // byte.
  EXPECT_EQ(list[0].Thumbnail->size(), 1);
  EXPECT_EQ(countOf(sdktest::callNames(), "EdsRead"), 1);
}

TEST_F(Card, CloseReleasesEverythingAndEmptiesTheList) {
  open(true);
  cam->CloseCameraCollection(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(sdktest::live("item") + sdktest::live("volume") + sdktest::live("folder"), 0u);
}

// A failed release ends nothing early: the rest is released, the list
// emptied, and the failure raised; a second close has nothing left to do.
TEST_F(Card, FailedReleaseStillClosesEverything) {
  open(true);
  ASSERT_EQ(s.EdsSimSetFault("EdsRelease", -1, 0x81, 1, 1), 0u);  // the volume's
  // The error is raised only after the remaining references have been released, which the checks
  // on the list and the items confirm.
  EXPECT_EQ(camError([&] { cam->CloseCameraCollection(list); }),
            "EdsRelease errorcode 0x00000081, Device busy");
  EXPECT_TRUE(list.empty());
  // Only the items are counted, because the volume's own release was the one refused.
  EXPECT_EQ(sdktest::live("item"), 0u);
  s.EdsSimClearJournal();
  // The refused reference is forgotten as well: the second close does not try to release the
  // volume again.
  cam->CloseCameraCollection(list);
  EXPECT_TRUE(sdkCallsOf("EdsRelease(").empty());
}

TEST_F(Card, AComponentFreedWithTheCardOpenGivesItBack) {
  open();
  cam.reset();
  EXPECT_EQ(sdktest::live("item") + sdktest::live("volume"), 0u);
}

TEST_F(Card, ACameraWithoutCardHasNoVolumes) {
  connect(R"({"cameras":[{"card":null}]})");
  EXPECT_EQ(camError([&] { list = cam->OpenCameraCollection(QString(), false); }),
            "OpenCameraCollection : No volumes found");
}

TEST_F(Card, FailedWalkKeepsWhatWasCollectedForClose) {
  connect(kCard);
  s.EdsSimSetFault("EdsGetDirectoryItemInfo", -1, 0x02, 4, 1);  // the first file, once listed
  EXPECT_FALSE(camError([&] { list = cam->OpenCameraCollection(QString(), false); }).isEmpty());
  // The call threw, so list was never assigned and is still empty. The items collected so far are
  // held by the component, and closing with the empty list still gives them back.
  EXPECT_GT(sdktest::live("item"), 0u);
  cam->CloseCameraCollection(list);
  EXPECT_EQ(sdktest::live("item") + sdktest::live("volume"), 0u);
}

TEST_F(Card, GetPictureDownloadsByPositionAndKeepsTheItem) {
  open();
  std::vector<int> progress;
  cam->SetOnGetPictureEvent([&](int p) { progress.push_back(p); });
  s.EdsSimClearJournal();
  // Positions start at 0 and run on across the folders: 3 is D_0004.JPG, the first file of the
  // second folder.
  cam->GetPicture(3, false, path("d.jpg"));
  EXPECT_EQ(sdktest::callNames(),
            (std::vector<std::string>{"EdsCreateFileStream", "EdsGetDirectoryItemInfo",
                                      "EdsSetProgressCallback", "EdsDownload", "EdsRelease",
                                      "EdsDownloadComplete"}));
  EXPECT_TRUE(readAll(path("d.jpg")).startsWith("\xFF\xD8"));
  // A second download from the same position works only because the first one did not release the
  // item.
  cam->GetPicture(3, false, path("again.jpg"));
  EXPECT_EQ(readAll(path("again.jpg")), readAll(path("d.jpg")));
  EXPECT_EQ(sdktest::live("item"), 5u);
  drainQueue();
  // Progress reaches the callback through the queue, hence the drain first. The 22 calls cover
  // both downloads of the same file, 11 for each.
  EXPECT_EQ(progress.size(), 22u);
  EXPECT_EQ(cam->EDSDK().TypeOfFileTransfer(), FileTransferNotUsed);
}

// One row holds a position and the two messages it must give, for the download and for the
// deletion.
struct PositionCase {
  int nr;
  const char* download;
  const char* remove;
};

class CardPositions : public Card, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(CardPositions, OutOfRangePositionsAreRefused) {
  open();
  s.EdsSimClearJournal();
  const PositionCase c = GetParam();
  EXPECT_EQ(camError([&] { cam->GetPicture(c.nr, false, path("x.jpg")); }), c.download);
  EXPECT_EQ(camError([&] { cam->DeletePicture(list, c.nr); }), c.remove);
  // The position is checked before any SDK call is made. With five files the valid range is 0 to
  // 4, and the max in the messages is the last position, not the count.
  EXPECT_TRUE(sdktest::callNames().empty());
  EXPECT_EQ(list.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, CardPositions,
    ::testing::Values(PositionCase{5, "Requested download of picture 5 but max is only 4",
                                   "Requested delete of picture 5 but max is only 4"},
                      PositionCase{-1, "Requested download of picture -1 but max is only 4",
                                   "Requested delete of picture -1 but max is only 4"}));

TEST_F(Card, LongFileNameIsRefusedBeforeThePosition) {
  open();
  // The folder path, one slash and the padding add up to exactly 255 characters: a path of 20
  // gives 20 + 1 + 234.
  const QString name = tmp.path() + "/" + QString(255 - tmp.path().size() - 1, 'n');
  ASSERT_EQ(name.size(), 255);
  // Position 99 is invalid too, so the message about the name shows which check comes first.
  EXPECT_EQ(camError([&] { cam->GetPicture(99, false, name); }), "Filename " + name + " too long");
}

TEST_F(Card, DeleteShiftsBothListsAlike) {
  open(true);
  cam->GetPicture(3, false, path("before3.jpg"));
  cam->DeletePicture(list, 1);
  EXPECT_EQ(names(),
            (std::vector<QString>{"A_0001.JPG", "c_0003.jpg", "D_0004.JPG", "E_0005.JPG"}));
  EXPECT_EQ(countOf(sdktest::callNames(), "EdsDeleteDirectoryItem"), 1);
  // The deleted file's reference is given back with it.
  const auto deleted = sdkCallsOf("EdsDeleteDirectoryItem(");
  ASSERT_EQ(deleted.size(), 1u);
  // The text "EdsDeleteDirectoryItem(" is 23 characters long, so this cuts out the item reference
  // up to the closing bracket, to look for the release of that same reference.
  const std::string item = deleted[0].substr(23, deleted[0].find(')') - 23);
  EXPECT_EQ(sdkCallsOf("EdsRelease(" + item + ")").size(), 1u) << item;
  // Position 2 now is the file that was at 3.
  cam->GetPicture(2, false, path("after2.jpg"));
  EXPECT_EQ(readAll(path("after2.jpg")), readAll(path("before3.jpg")));
  // Two missing or empty files would also compare equal, so the content is checked separately.
  EXPECT_FALSE(readAll(path("after2.jpg")).isEmpty());

  // A shorter list of the caller is only shifted where it has entries.
  ImageListType shorter;
  // The caller's list is empty while the component still holds four files. The deletion goes ahead
  // in the component, which leaves three, so the last position is 2 in the message below.
  cam->DeletePicture(shorter, 0);
  EXPECT_TRUE(shorter.empty());
  EXPECT_EQ(camError([&] { cam->GetPicture(3, false, path("x.jpg")); }),
            "Requested download of picture 3 but max is only 2");
}

TEST_F(Card, RefusedDeletionChangesNoList) {
  open();
  // Position 4 is E_0005.JPG, the one file with an attribute set in the scenario. The camera
  // refuses it, and both lists must keep the entry, as the download from position 4 shows.
  EXPECT_EQ(camError([&] { cam->DeletePicture(list, 4); }),
            "EdsDeleteDirectoryItem errorcode 0x00000029, File permission error");
  EXPECT_EQ(list.size(), 5u);
  cam->GetPicture(4, false, path("e.jpg"));
  EXPECT_TRUE(readAll(path("e.jpg")).startsWith("\xFF\xD8"));
}

TEST_F(Card, CardOperationsNeedACamera) {
  open();
  cam->CloseCameraCollection(list);
  cam->Disconnect();
  EXPECT_EQ(camError([&] { cam->OpenCameraCollection(QString(), false); }),
            "No camera is connected");
  // The collection is closed, so position 0 does not exist either. The message shows that the
  // connection is checked before the position.
  EXPECT_EQ(camError([&] { cam->GetPicture(0, false, path("x")); }), "No camera is connected");
  EXPECT_EQ(camError([&] { cam->DeletePicture(list, 0); }), "No camera is connected");
  // With the component gone, TearDown skips closing a collection that has no camera any more.
  cam.reset();
}

}  // namespace
