// The memory card: volume, folders and files in order, thumbnails, downloads with progress,
// attributes, deletion and formatting.
#include <gmock/gmock.h>

#include <QImage>
#include <chrono>
#include <string>

#include "SdkLib.h"

namespace sdktest {
namespace {

using ::testing::ElementsAre;

// Tests what a client can do with a simulated memory card, from listing it to filling and wiping
// it. The fixture opens the card's volume, walks its folders recursively and collects the file
// handles, so that a test can pick a file by its path and work on it. Derived fixtures add
// scripted cards with limited room or a slow link. Handles are counted by the simulator, so a test
// that checks the live count has to release all it received, including items that came with
// events.
class CardTest : public SdkTest {
 protected:
  // Expects exactly one volume and hands its reference to the caller, who releases it where live
  // objects are counted. The checks are EXPECT because GoogleTest's ASSERT macros only work in
  // functions that return void.
  EdsBaseRef volume(EdsBaseRef camera) {
    int32_t n = 0;
    EXPECT_EQ(s.EdsGetChildCount(camera, &n), 0u);
    EXPECT_EQ(n, 1);
    EdsBaseRef v = nullptr;
    EXPECT_EQ(s.EdsGetChildAtIndex(camera, 0, &v), 0u);
    return v;
  }
  std::string name(EdsBaseRef item) {
    EdsDirectoryItemInfo info{};
    EXPECT_EQ(s.EdsGetDirectoryItemInfo(item, &info), 0u);
    return info.fileName;
  }
  // Paths of the files below ref, in the camera's order; file handles are kept in files.
  void walk(EdsBaseRef ref, const std::string& prefix, std::vector<std::string>& paths) {
    int32_t n = 0;
    // ASSERT leaves only the current level of the recursion; the levels above go on with their
    // next child check.
    ASSERT_EQ(s.EdsGetChildCount(ref, &n), 0u);
    for (int32_t i = 0; i < n; ++i) {
      EdsBaseRef child = nullptr;
      ASSERT_EQ(s.EdsGetChildAtIndex(ref, i, &child), 0u);
      EdsDirectoryItemInfo info{};
      ASSERT_EQ(s.EdsGetDirectoryItemInfo(child, &info), 0u);
      // The prefix already ends in a slash below the top: "DCIM/" and "100CANON" give
      // "DCIM/100CANON".
      const std::string path = prefix + info.fileName;
      if (info.isFolder) {
        walk(child, path + "/", paths);
        // Folders are needed only while their children are listed, so their handles go at once;
        // file handles stay open for the tests.
        ASSERT_EQ(s.EdsRelease(child), 0u);
      } else {
        paths.push_back(path);
        files.push_back(child);
      }
    }
  }
  // Finds the path by walking the whole card and returns the handle at the same index. paths is
  // new on each call while files keeps growing, so a second call picks from the handles of the
  // first walk. That is the same file only as long as the card has not changed; after a change,
  // clear files first.
  EdsBaseRef fileNamed(EdsBaseRef camera, const std::string& path) {
    std::vector<std::string> paths;
    walk(volume(camera), "", paths);
    for (size_t i = 0; i < paths.size(); ++i)
      if (paths[i] == path) return files[i];
    ADD_FAILURE() << "no " << path;
    return nullptr;
  }
  // Runs parallel to the paths of the first walk, index by index. The handles stay owned here
  // until a test releases them.
  std::vector<EdsBaseRef> files;
};

TEST_F(CardTest, WalkListsFoldersAndFilesInTheCamerasOrder) {
  EdsBaseRef camera = openCamera();
  EdsBaseRef v = volume(camera);
  EdsVolumeInfo info{};
  ASSERT_EQ(s.EdsGetVolumeInfo(v, &info), 0u);
  EXPECT_STREQ(info.label, "EOS_DIGITAL");
  EXPECT_GT(info.totalBytes, info.freeBytes);
  std::vector<std::string> paths;
  walk(v, "", paths);
  EXPECT_THAT(paths, ElementsAre("DCIM/100CANON/IMG_0001.JPG", "DCIM/100CANON/IMG_0002.JPG",
                                 "DCIM/100CANON/IMG_0003.CR2", "DCIM/101CANON/IMG_0101.JPG"));
  EdsBaseRef parent = nullptr;
  // Index 3 is the only file in the second folder, so its parent must be 101CANON and not the
  // folder listed first.
  ASSERT_EQ(s.EdsGetParent(files[3], &parent), 0u);
  EXPECT_EQ(name(parent), "101CANON");
  EXPECT_EQ(s.EdsRelease(parent), 0u);
  for (EdsBaseRef f : files) EXPECT_EQ(s.EdsRelease(f), 0u);
  EXPECT_EQ(s.EdsRelease(v), 0u);
  // Holds only because the walk released its folders and the lines above released the parent, the
  // files and the volume.
  EXPECT_EQ(live(), 1u) << "only the camera";
}

TEST_F(CardTest, CameraWithoutCardHasNoVolume) {
  load(R"({"cameras": [{"card": null}]})");
  EdsBaseRef camera = openCamera();
  // Starts at -1, so the 0 below must have been written by the call.
  int32_t n = -1;
  ASSERT_EQ(s.EdsGetChildCount(camera, &n), 0u);
  EXPECT_EQ(n, 0);
  EdsBaseRef v = nullptr;
  EXPECT_EQ(s.EdsGetChildAtIndex(camera, 0, &v), 0x63u);
}

struct ThumbCase {
  const char* path;
  EdsError result;
};

// Builds on CardTest for its lookup of files by path.
class ThumbnailTest : public CardTest, public ::testing::WithParamInterface<ThumbCase> {};

TEST_P(ThumbnailTest, JpegAndRawFilesHaveJpegThumbnails) {
  // Covers a JPEG, a raw file, a movie and a JPEG with a lower-case name, the last to show that
  // the extension's case does not matter.
  load(R"({"cameras": [{"card": {"folders": [{"name": "DCIM", "folders": [{"name": "100CANON",
       "files": [{"name": "IMG_0001.JPG"}, {"name": "IMG_0002.CR2"}, {"name": "MVI_0003.MOV"},
                 {"name": "img_0004.jpg"}]}]}]}}]})");
  const ThumbCase& c = GetParam();
  EdsBaseRef camera = openCamera();
  EdsBaseRef file = fileNamed(camera, c.path);
  EdsBaseRef stream = memoryStream();
  ASSERT_EQ(s.EdsDownloadThumbnail(file, stream), c.result);
  // The movie case ends here: it has an error code and no picture to decode.
  if (c.result) return;
  const auto bytes = streamBytes(stream);
  // Decoded as JPG for the raw file too, since its thumbnail is a JPEG.
  const QImage thumb = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "JPG");
  EXPECT_EQ(thumb.size(), QSize(160, 106));
}

INSTANTIATE_TEST_SUITE_P(Card, ThumbnailTest,
                         ::testing::Values(ThumbCase{"DCIM/100CANON/IMG_0001.JPG", 0},
                                           ThumbCase{"DCIM/100CANON/IMG_0002.CR2", 0},
                                           ThumbCase{"DCIM/100CANON/MVI_0003.MOV", 0x07},
                                           ThumbCase{"DCIM/100CANON/img_0004.jpg", 0}));

// A progress option and the exact list of percentages it should produce.
struct ProgressCase {
  uint32_t option;
  std::vector<uint32_t> percents;
};

class DownloadProgressTest : public CardTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(DownloadProgressTest, DownloadReportsProgressAsAsked) {
  EdsBaseRef camera = openCamera();
  EdsBaseRef file = fileNamed(camera, "DCIM/100CANON/IMG_0002.JPG");
  EdsDirectoryItemInfo info{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(file, &info), 0u);
  EdsBaseRef stream = memoryStream();
  // The callback belongs to the receiving stream, not to the file being read.
  ASSERT_EQ(s.EdsSetProgressCallback(stream, &EventRecorder::onProgress, GetParam().option, &rec),
            0u);
  ASSERT_EQ(s.EdsDownload(file, info.size, stream), 0u);
  ASSERT_EQ(s.EdsDownloadComplete(file), 0u);
  std::vector<uint32_t> percents;
  for (const auto& e : rec.of('g')) {
    percents.push_back(e.code);
    EXPECT_EQ(e.thread, std::this_thread::get_id()) << "on the downloading thread";
  }
  EXPECT_EQ(percents, GetParam().percents);
  const auto bytes = streamBytes(stream);
  EXPECT_EQ(bytes.size(), info.size);
  const QImage picture = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "JPG");
  EXPECT_EQ(picture.size(), QSize(640, 426));
  EXPECT_EQ(name(file), "IMG_0002.JPG") << "a card file stays after its download";
}

// Option 2 reports each tenth including 0, option 1 only the end, and option 0 nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Card, DownloadProgressTest,
    ::testing::Values(ProgressCase{2, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
                      ProgressCase{1, {100}}, ProgressCase{0, {}}));

TEST_F(CardTest, DownloadNeedsTheItemsSizeAndAFile) {
  EdsBaseRef camera = openCamera();
  EdsBaseRef file = fileNamed(camera, "DCIM/100CANON/IMG_0001.JPG");
  EdsDirectoryItemInfo info{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(file, &info), 0u);
  EdsBaseRef stream = memoryStream();
  // Both neighbours of the right size are refused, and the stream must stay empty: the size is
  // checked before any byte is written.
  EXPECT_EQ(s.EdsDownload(file, info.size - 1, stream), 0x64u);
  EXPECT_EQ(s.EdsDownload(file, info.size + 1, stream), 0x64u);
  EXPECT_TRUE(streamBytes(stream).empty());
  EdsBaseRef parent = nullptr;
  ASSERT_EQ(s.EdsGetParent(file, &parent), 0u);
  // The wrong source and the wrong target have different codes: 0x60 for a folder as the item,
  // 0x61 for a camera in place of the stream.
  EXPECT_EQ(s.EdsDownload(parent, 0, stream), 0x60u) << "a folder";
  EXPECT_EQ(s.EdsDownload(file, info.size, camera), 0x61u) << "not a stream";
}

TEST_F(CardTest, DeletionRemovesTheFileUnlessItIsReadOnly) {
  // Attribute 1 marks the second file as read only.
  load(R"({"cameras": [{"card": {"folders": [{"name": "DCIM", "folders": [{"name": "100CANON",
       "files": [{"name": "IMG_0001.JPG"}, {"name": "IMG_0002.JPG", "attributes": 1}]}]}]}}]})");
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  EdsBaseRef first = fileNamed(camera, "DCIM/100CANON/IMG_0001.JPG");
  EdsBaseRef locked = fileNamed(camera, "DCIM/100CANON/IMG_0002.JPG");
  uint32_t attributes = 0;
  ASSERT_EQ(s.EdsGetAttribute(locked, &attributes), 0u);
  EXPECT_EQ(attributes, 1u);
  // The refusal must leave the file in place; it is used again below.
  EXPECT_EQ(s.EdsDeleteDirectoryItem(locked), 0x29u);
  ASSERT_EQ(s.EdsDeleteDirectoryItem(first), 0u);
  EXPECT_EQ(rec.waitFor('o', 0x205).code, 0x205u);
  EdsDirectoryItemInfo info{};
  EXPECT_EQ(s.EdsGetDirectoryItemInfo(first, &info), 0x42u) << "gone";
  // Writing 0x20 replaces the old attributes, which clears the read-only bit. The 0x04 after it is
  // refused, and the deletion that follows shows the file is still writable.
  EXPECT_EQ(s.EdsSetAttribute(locked, 0x20), 0u);
  EXPECT_EQ(s.EdsSetAttribute(locked, 0x04), 0x60u);
  EXPECT_EQ(s.EdsDeleteDirectoryItem(locked), 0u) << "no longer read only";
  // The card has changed, so the handles of earlier walks no longer match the paths a new walk
  // finds.
  files.clear();
  std::vector<std::string> paths;
  walk(volume(camera), "", paths);
  EXPECT_TRUE(paths.empty());
}

TEST_F(CardTest, FormattingEmptiesTheCard) {
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  // Taken before the format to show that a handle from then survives as an object but answers
  // 0x42.
  EdsBaseRef file = fileNamed(camera, "DCIM/100CANON/IMG_0001.JPG");
  EdsBaseRef v = volume(camera);
  ASSERT_EQ(s.EdsFormatVolume(v), 0u);
  EXPECT_EQ(rec.waitFor('o', 0x202).code, 0x202u);
  int32_t n = -1;
  ASSERT_EQ(s.EdsGetChildCount(v, &n), 0u);
  // The folders go as well, not just the files in them.
  EXPECT_EQ(n, 0);
  EdsDirectoryItemInfo info{};
  EXPECT_EQ(s.EdsGetDirectoryItemInfo(file, &info), 0x42u);
  EdsVolumeInfo vi{};
  ASSERT_EQ(s.EdsGetVolumeInfo(v, &vi), 0u);
  EXPECT_EQ(vi.freeBytes, vi.totalBytes);
}

TEST_F(CardTest, FileAddedByATestIsAnnouncedAsCreated) {
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  ASSERT_EQ(s.EdsSimAddCardFile(0, "MVI_0200.MOV", 3000), 0u);
  const auto created = rec.waitFor('o', 0x204);
  ASSERT_NE(created.item, nullptr);
  EdsDirectoryItemInfo info{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(created.item, &info), 0u);
  EXPECT_STREQ(info.fileName, "MVI_0200.MOV");
  EXPECT_EQ(info.size, 3000u);
  EXPECT_EQ(info.isFolder, 0u);
  EXPECT_EQ(live("item"), 1u) << "the handler's item belongs to the client";
  EXPECT_EQ(s.EdsRelease(created.item), 0u);
  EXPECT_EQ(live("item"), 0u);
  // A slash in the name is refused, so a test cannot use it to choose a folder.
  EXPECT_EQ(s.EdsSimAddCardFile(0, "A/B.JPG", 0), 0x60u);
}

// Writing 4 to 0x510 starts the recording and 0 ends it; the movie is then announced like any
// other new file on the card.
TEST_F(CardTest, MovieRecordingLeavesAMovieOnTheCard) {
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  ASSERT_EQ(setU32(camera, 0x510, 4), 0u);
  ASSERT_EQ(setU32(camera, 0x510, 0), 0u);
  const auto created = rec.waitFor('o', 0x204);
  ASSERT_NE(created.item, nullptr);
  EXPECT_EQ(name(created.item).substr(0, 4), "MVI_") << "the layer tells movies by the M";
  EXPECT_EQ(s.EdsRelease(created.item), 0u);
}

class CardSpaceTest : public CardTest {
 protected:
  // An empty card with room for three shots of 10 MB.
  void loadSmallCard(int shutterDelayMs) {
    const std::string json = R"({"cameras": [{"shutterDelayMs": )" +
                             std::to_string(shutterDelayMs) +
                             R"(, "card": {"capacity": 30000000, "shotSize": 10000000}}]})";
    load(json.c_str());
  }
  // Takes and releases a volume of its own on each call, so repeated readings leave no handles
  // behind.
  uint64_t freeBytes(EdsBaseRef camera) {
    EdsBaseRef v = volume(camera);
    EdsVolumeInfo info{};
    EXPECT_EQ(s.EdsGetVolumeInfo(v, &info), 0u);
    EXPECT_EQ(s.EdsRelease(v), 0u);
    return info.freeBytes;
  }
  // Returns the shutter's answer, but only once the simulator is idle, so that a reading of the
  // free room afterwards already includes the picture.
  EdsError shoot(EdsBaseRef camera) {
    const EdsError r = s.EdsSendCommand(camera, 0, 0);
    EXPECT_EQ(s.EdsSimWaitIdle(3000), 0u);
    return r;
  }
};

TEST_F(CardSpaceTest, CardFillsUpShotByShotAndAFullCardRefusesTheShutter) {
  loadSmallCard(0);
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  // Both lists start with the untouched card, so four shutters give five readings.
  std::vector<uint32_t> shots{getU32(camera, 0x40A)};
  std::vector<uint64_t> free{freeBytes(camera)};
  std::vector<EdsError> results;
  for (int i = 0; i < 4; ++i) {
    results.push_back(shoot(camera));
    shots.push_back(getU32(camera, 0x40A));
    free.push_back(freeBytes(camera));
  }
  // Each shot takes 10000000 of the 30000000 bytes: 3, 2, 1 and 0 shots left. The fourth shutter
  // finds no room, answers 0x84 and leaves both counters where they were.
  EXPECT_THAT(results, ElementsAre(0u, 0u, 0u, 0x84u));
  EXPECT_THAT(shots, ElementsAre(3u, 2u, 1u, 0u, 0u));
  EXPECT_THAT(free, ElementsAre(30000000u, 20000000u, 10000000u, 0u, 0u));
  const auto created = rec.of('o');
  ASSERT_EQ(created.size(), 3u) << "the refused shutter made nothing";
  // Room again once a picture is deleted.
  ASSERT_EQ(s.EdsDeleteDirectoryItem(created[0].item), 0u);
  // The deleted picture gives back 10000000 bytes, room for one shot, which the next shutter uses
  // up again.
  EXPECT_EQ(getU32(camera, 0x40A), 1u);
  EXPECT_EQ(shoot(camera), 0u);
  // Pictures for the computer need no room on the card.
  saveToHost(camera);
  // Works although the card is full once more.
  EXPECT_EQ(shoot(camera), 0u);
  // Covers the deleted picture too: its file is gone but its handle is still held.
  for (const auto& e : rec.of('o')) EXPECT_EQ(s.EdsRelease(e.item), 0u);
}

TEST_F(CardSpaceTest, RawAndJpegOfOneShotTakeTheRoomOfOne) {
  loadSmallCard(0);
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  // One shutter makes two files and so two events, yet the card goes from 30000000 to 20000000
  // bytes and from 3 shots to 2: room is counted per shot, not per file.
  ASSERT_EQ(setU32(camera, 0x100, 0x00640013), 0u);
  EXPECT_EQ(shoot(camera), 0u);
  EXPECT_EQ(rec.of('o').size(), 2u);
  EXPECT_EQ(getU32(camera, 0x40A), 2u);
  EXPECT_EQ(freeBytes(camera), 20000000u);
  for (const auto& e : rec.of('o')) EXPECT_EQ(s.EdsRelease(e.item), 0u);
}

// The delay of 1000 ms keeps the pictures pending while the commands follow each other. The fourth
// is refused because accepted shots hold their 10000000 bytes before they are written.
TEST_F(CardSpaceTest, ShotsStillToComeTakeTheirRoom) {
  loadSmallCard(1000);
  EdsBaseRef camera = openCamera();
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  EXPECT_EQ(s.EdsSendCommand(camera, 0, 0), 0x84u) << "three shots are on their way";
  ASSERT_EQ(s.EdsSimWaitIdle(5000), 0u);
  EXPECT_EQ(getU32(camera, 0x40A), 0u);
}

// Progress reports of a download with the time each came, on the downloading thread.
struct TimedProgress {
  // Taken when the object is made, before the download begins, so times measured from here can
  // only be checked against lower bounds.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::vector<std::pair<uint32_t, std::chrono::steady_clock::duration>> reports;
  int32_t unplugAt = -1;  // the percentage at which the camera is unplugged
  // Must be set before a download with unplugAt in use, as the callback calls through it.
  Sdk* sdk = nullptr;
  // Static so that it fits the SDK's plain function pointer; ctx carries the object.
  static EdsError onProgress(uint32_t percent, void* ctx) {
    auto* self = static_cast<TimedProgress*>(ctx);
    self->reports.emplace_back(percent, std::chrono::steady_clock::now() - self->start);
    // The default of -1 matches no percentage. The disconnect happens inside the callback, on the
    // thread that is downloading, so it takes effect in the middle of the transfer.
    if (static_cast<int32_t>(percent) == self->unplugAt) self->sdk->EdsSimDisconnectCamera(0);
    return 0;
  }
  std::vector<uint32_t> percents() const {
    std::vector<uint32_t> out;
    for (const auto& r : reports) out.push_back(r.first);
    return out;
  }
};

class SlowDownloadTest : public CardTest {
 protected:
  // 60000 bytes at 200000 bytes per second: 300 ms.
  void SetUp() override {
    // The base fixture comes first, since load and openCamera need what it sets up.
    CardTest::SetUp();
    load(R"({"cameras": [{"downloadBytesPerSecond": 200000, "card": {"folders": [{"name": "DCIM",
         "files": [{"name": "DATA.BIN", "size": 60000}]}]}}]})");
    camera = openCamera();
    file = fileNamed(camera, "DCIM/DATA.BIN");
    stream = memoryStream();
    progress.sdk = &s;
    // The SDK keeps a pointer to the member, which lives as long as the fixture and so outlasts
    // the download.
    ASSERT_EQ(s.EdsSetProgressCallback(stream, &TimedProgress::onProgress, 2, &progress), 0u);
  }
  EdsBaseRef camera = nullptr, file = nullptr, stream = nullptr;
  TimedProgress progress;
};

TEST_F(SlowDownloadTest, DownloadTakesTheTimeItsSizeNeedsWithProgressOnTheWay) {
  ASSERT_EQ(s.EdsDownload(file, 60000, stream), 0u);
  const auto took = std::chrono::steady_clock::now() - progress.start;
  EXPECT_GE(took, std::chrono::milliseconds(300)) << "never faster than the link";
  EXPECT_THAT(progress.percents(), ElementsAre(0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100));
  // Each tenth comes once its bytes had the time they need: 30 ms per tenth.
  for (const auto& [percent, at] : progress.reports)
    EXPECT_GE(at, std::chrono::milliseconds(3 * percent)) << percent << " %";
  // The reports come inside the call, which is journaled when it returns.
  const auto lines = journalLines();
  // Eleven reports and the call itself make twelve lines: the first report is twelfth from the
  // end, the last one second from the end.
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[lines.size() - 12], "->Progress(0)");
  EXPECT_EQ(lines[lines.size() - 2], "->Progress(100)");
  EXPECT_THAT(lines.back(), ::testing::StartsWith("EdsDownload(item#"));
  EXPECT_EQ(streamBytes(stream).size(), 60000u);
}

TEST_F(SlowDownloadTest, CameraUnpluggedDuringTheDownloadEndsIt) {
  // Set before the download, which then runs into the disconnect at its sixth report.
  progress.unplugAt = 50;
  EXPECT_EQ(s.EdsDownload(file, 60000, stream), 0xC1u);
  EXPECT_THAT(progress.percents(), ElementsAre(0, 10, 20, 30, 40, 50));
  // 50 % of 60000 bytes. What has arrived stays in the stream although the call fails, so a client
  // cannot take a filled stream as a sign of success.
  EXPECT_EQ(streamBytes(stream).size(), 30000u) << "the half that came before";
}

}  // namespace
}  // namespace sdktest
