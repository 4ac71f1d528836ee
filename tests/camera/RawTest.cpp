// RAW development through the component's session against the stand-in: the
// white balance trial of OpenRAWObject, the development parameters with the
// Kelvin rounding, and DevelopRAWPicture with its argument checks and releases.
#include "RemoteFixture.h"

namespace {

using namespace vx;
using camtest::camError;
using camtest::countOf;
using camtest::marked;
using camtest::sdkCallsOf;

// Each test first calls fetchRaw, then drives the session through sdk() and checks what reached
// the SDK in the journal. Handles opened by OpenRAWObject stay in the session until
// CloseRAWObject, so live counts are compared both before and after the close.
class Raw : public camtest::CameraTest {
 protected:
  QString rawFile;

  // Fetches the card's RAW file (the default card's third picture) to disk.
  void fetchRaw(const char* scenario = nullptr) {
    // A scenario passed in must still have IMG_0003.CR2 as the third picture, since the index 2
    // used for the download is the same one checked in the list.
    connect(scenario);
    ImageListType list = cam->OpenCameraCollection(QString(), false);
    // Guards list[2] below. A failed ASSERT returns from this helper only, not from the test that
    // called it.
    ASSERT_GE(list.size(), 3u);
    ASSERT_EQ(list[2].NameOfImage, "IMG_0003.CR2");
    rawFile = path("IMG_0003.CR2");
    cam->GetPicture(2, false, rawFile);
    cam->CloseCameraCollection(list);
    // Connecting and downloading also make SDK calls. Clearing them here lets the tests expect
    // exact counts, or an empty journal, for their own calls.
    s.EdsSimClearJournal();
  }
  // The session inside the component. Its RAW methods reach the SDK, unlike the methods of the
  // same names on cam itself, which the last test covers.
  TEDSDK& sdk() { return cam->EDSDK(); }

  // The white balance codes written to the RAW image, in order.
  std::vector<std::string> imageWrites(const char* id) {
    // id picks the property, so this also serves for the colour temperature, 0x00000107. The
    // marker ", 0, 4=" is 7 characters long, and skipping it leaves the value, the closing bracket
    // and the result, such as "9) -> 0x00000000".
    std::vector<std::string> out;
    for (const auto& l : sdkCallsOf("EdsSetPropertyData(image#"))
      if (l.find(id) != std::string::npos) out.push_back(l.substr(l.find(", 0, 4=") + 7));
    return out;
  }
};

TEST_F(Raw, OpenTriesEveryWhiteBalanceWithACodeAndPutsTheOriginalBack) {
  fetchRaw();
  const RAWObjectDevAvailType avail = sdk().OpenRAWObject(rawFile);
  // Values 1-7, 12, 13 have codes the file takes; the PC settings 14-16 are refused.
  EXPECT_EQ(marked(avail.WhiteBalance), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 12, 13}));
  const std::vector<std::string> tried = imageWrites("0x00000106");
  // Refused values are journalled too: 9 accepted plus 3 refused make 12, and putting the original
  // back makes 13.
  ASSERT_EQ(tried.size(), 13u);  // 12 values with a code, then the original
  // Comparing the bracket as well means that the code is exactly 0, not just a number starting
  // with 0.
  EXPECT_EQ(tried.front().substr(0, 2), "0)");
  EXPECT_EQ(tried.back().substr(0, 2), "0)");  // the file's own Auto
  // Code 0 reads back as value 1, so the last trial value did not stay in force.
  EXPECT_EQ(sdk().GetRAWDevelopmentParameters().WhiteBalance, RemoteFormatWBType(1));
  EXPECT_EQ(sdkCallsOf("EdsCreateFileStream")[0].find(", 2, 0)") != std::string::npos, true);
  sdk().CloseRAWObject();
  EXPECT_EQ(sdktest::live("image") + sdktest::live("stream"), 0u);
  // The image has to go before the stream it was opened on. rfind with position 0 matches only at
  // the start of the line.
  const auto releases = sdkCallsOf("EdsRelease(");
  ASSERT_EQ(releases.size(), 2u);
  EXPECT_EQ(releases[0].rfind("EdsRelease(image#", 0), 0u);
  EXPECT_EQ(releases[1].rfind("EdsRelease(stream#", 0), 0u);
}

// A file whose white balance has no code: the trial runs, then the last step raises.
TEST_F(Raw, WhiteBalanceWithoutCodeRaisesAfterTheTrial) {
  // The current value 7 is one the camera allows but which maps to no white balance type. The
  // allowed list does not matter for the error, which comes from the missing mapping.
  fetchRaw(R"({"cameras":[{"properties":{"0x106":{"value":7,"allowed":[0,1,2,3,4,5,6,7,8,9]}},
      "card":{"folders":[{"name":"DCIM","folders":[{"name":"100CANON","files":[
        {"name":"IMG_0001.JPG"},{"name":"IMG_0002.JPG"},{"name":"IMG_0003.CR2"}]}]}]}}]})");
  EXPECT_EQ(camError([&] { sdk().OpenRAWObject(rawFile); }), "Whitebalance not known");
  // One fewer than in the successful open: the error is raised without a thirteenth write.
  EXPECT_EQ(imageWrites("0x00000106").size(), 12u);
  EXPECT_EQ(sdktest::live("image"), 1u);  // documented: the streams stay open
  // The failed open leaves its handles with the session, so the caller still has to close it.
  sdk().CloseRAWObject();
  EXPECT_EQ(sdktest::live("image") + sdktest::live("stream"), 0u);
}

// A second file opened before the first was closed takes the first one's
// place: one image and one stream stay alive, and the close gives them back.
TEST_F(Raw, OpeningAgainClosesTheFileOpenedBefore) {
  fetchRaw();
  sdk().OpenRAWObject(rawFile);
  sdk().OpenRAWObject(rawFile);
  EXPECT_EQ(sdktest::live("image"), 1u);
  EXPECT_EQ(sdktest::live("stream"), 1u);
  EXPECT_EQ(sdk().GetRAWDevelopmentParameters().WhiteBalance, RemoteFormatWBType(1));
  sdk().CloseRAWObject();
  EXPECT_EQ(sdktest::live("image") + sdktest::live("stream"), 0u);
}

// The image's release fails: the stream is released all the same, the
// failure is raised, and the failed handle is not tried again.
TEST_F(Raw, FailedImageReleaseStillReleasesTheStream) {
  fetchRaw();
  sdk().OpenRAWObject(rawFile);
  s.EdsSimClearJournal();
  // The fault hits one release only: the image's fails with 0x81, and the stream's, which follows,
  // succeeds.
  ASSERT_EQ(s.EdsSimSetFault("EdsRelease", -1, 0x81, 1, 1), 0u);
  EXPECT_EQ(camError([&] { sdk().CloseRAWObject(); }),
            "EdsRelease errorcode 0x00000081, Device busy");
  EXPECT_EQ(sdktest::live("stream"), 0u);
  // The failed call is journalled as well, hence two entries.
  const auto releases = sdkCallsOf("EdsRelease(");
  ASSERT_EQ(releases.size(), 2u);
  EXPECT_EQ(releases[0].rfind("EdsRelease(image#", 0), 0u);
  EXPECT_EQ(releases[1].rfind("EdsRelease(stream#", 0), 0u);
  s.EdsSimClearJournal();
  // An empty string means nothing was raised. The session has forgotten both handles, so a second
  // close makes no release call.
  EXPECT_EQ(camError([&] { sdk().CloseRAWObject(); }), "");
  EXPECT_TRUE(sdkCallsOf("EdsRelease(").empty());
}

// The pair holds the temperature asked for and the one expected to be written and read back.
class RawKelvin : public Raw, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(RawKelvin, ColourTemperatureIsRoundedDownToHundreds) {
  fetchRaw();
  sdk().OpenRAWObject(rawFile);
  s.EdsSimClearJournal();
  sdk().SetRAWDevelopmentParameters({RemoteFormatWBKelvin, GetParam().first});
  EXPECT_EQ(imageWrites("0x00000106"), std::vector<std::string>{"9) -> 0x00000000"});
  // For 5678 the single write must be "5600) -> 0x00000000". Reading back gives 5600 too, not the
  // 5678 asked for.
  EXPECT_EQ(imageWrites("0x00000107"),
            std::vector<std::string>{std::to_string(GetParam().second) + ") -> 0x00000000"});
  const RAWObjectDevType back = sdk().GetRAWDevelopmentParameters();
  EXPECT_EQ(back.WhiteBalance, RemoteFormatWBKelvin);
  EXPECT_EQ(back.WhiteBalanceKelvin, GetParam().second);
  sdk().CloseRAWObject();
}

// 5678 and 9999 tell rounding down from rounding to the nearest, which would give 5700 and 10000.
// 3000 checks that an exact hundred is left as it is.
INSTANTIATE_TEST_SUITE_P(Values, RawKelvin,
                         ::testing::Values(std::pair{5678, 5600}, std::pair{3000, 3000},
                                           std::pair{9999, 9900}));

TEST_F(Raw, DevelopmentParametersNeedAKnownWhiteBalance) {
  fetchRaw();
  sdk().OpenRAWObject(rawFile);
  // Values 0 and 8 fail in the lookup of the code, so the message names no SDK call.
  EXPECT_EQ(camError([&] {
              sdk().SetRAWDevelopmentParameters({RemoteFormatWBType(0), 0});
            }),
            "Whitebalance not known");
  EXPECT_EQ(camError([&] {
              sdk().SetRAWDevelopmentParameters({RemoteFormatWBType(8), 0});
            }),
            "Whitebalance not known");  // Custom has no code
  // Value 14 does have a code, so here the SDK refuses it and the message carries its function,
  // property and error code.
  EXPECT_EQ(camError([&] {
              sdk().SetRAWDevelopmentParameters({RemoteFormatWBType(14), 0});
            }),
            "EdsSetPropertyData, kEdsPropID_WhiteBalance errorcode 0x0000201C, "
            "PTP invalid device prop value");
  // 1000 is already a whole hundred, so rounding plays no part: the SDK refuses the temperature
  // itself.
  EXPECT_EQ(camError([&] {
              sdk().SetRAWDevelopmentParameters({RemoteFormatWBKelvin, 1000});
            }),
            "EdsSetPropertyData, kEdsPropID_ColorTemperature errorcode 0x0000201C, "
            "PTP invalid device prop value");
  sdk().CloseRAWObject();
}

// type is the target type as the journal prints it, and magic the bytes the developed file must
// begin with.
struct DevelopCase {
  FileFormatType format;
  BitsPerPixelType bits;
  const char* type;
  QByteArray magic;
};

class RawDevelop : public Raw, public ::testing::WithParamInterface<DevelopCase> {};

TEST_P(RawDevelop, SavesTheTargetTypeAndReleasesTheStreams) {
  fetchRaw();
  sdk().OpenRAWObject(rawFile);
  s.EdsSimClearJournal();
  const QString out = path("developed");
  sdk().DevelopRAWPicture(out, GetParam().format, GetParam().bits, QString(), 90);
  const auto saves = sdkCallsOf("EdsSaveImage(");
  ASSERT_EQ(saves.size(), 1u);
  // The empty profile name shows up as null, next to the 90 passed in. With a profile, a stream
  // stands there instead.
  EXPECT_NE(saves[0].find(std::string(", ") + GetParam().type + ", {90, null, 0}, "),
            std::string::npos)
      << saves[0];
  EXPECT_TRUE(readAll(out).startsWith(GetParam().magic));
  EXPECT_EQ(sdktest::live("stream"), 1u);  // only the RAW file's own
  sdk().CloseRAWObject();
}

// The bit depth selects between the two TIFF targets, while JPEG stays type 1 even when 48 bits
// are asked for. The TIFF magic needs its explicit length 4, because QByteArray would otherwise
// stop at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Formats, RawDevelop,
    ::testing::Values(DevelopCase{FileFormatTIFF, BitsPerPixel24Bits, "7", QByteArray("II*\0", 4)},
                      DevelopCase{FileFormatTIFF, BitsPerPixel48Bits, "8", QByteArray("II*\0", 4)},
                      DevelopCase{FileFormatJPEG, BitsPerPixel48Bits, "1",
                                  QByteArray("\xFF\xD8")}));

// Unsupported formats are refused before the output file is touched.
TEST_F(Raw, UnsupportedFormatLeavesTheOutputFileAlone) {
  fetchRaw();
  sdk().OpenRAWObject(rawFile);
  const QString out = path("keep.tif");
  writeAll(out, "previous picture");
  s.EdsSimClearJournal();
  EXPECT_EQ(camError([&] {
              sdk().DevelopRAWPicture(out, FileFormatThumbnail, BitsPerPixel24Bits, QString(), 90);
            }),
            "Thumbnail in RAW development not implemented");
  EXPECT_EQ(camError([&] {
              sdk().DevelopRAWPicture(out, FileFormatJPEGInRaw, BitsPerPixel24Bits, QString(), 90);
            }),
            "JPEG in RAW development not implemented");
  // No SDK call at all means that no output stream was created, which is what keeps the old
  // content.
  EXPECT_TRUE(sdktest::callNames().empty());
  EXPECT_EQ(readAll(out), "previous picture");
  sdk().CloseRAWObject();
}

TEST_F(Raw, MissingProfileReleasesTheOutputStream) {
  fetchRaw();
  sdk().OpenRAWObject(rawFile);
  s.EdsSimClearJournal();
  EXPECT_EQ(camError([&] {
              sdk().DevelopRAWPicture(path("out.tif"), FileFormatTIFF, BitsPerPixel24Bits,
                                      path("missing.icc"), 90);
            }),
            "EdsCreateFileStream errorcode 0x00000022, File not found");
  // The output stream already exists when opening the profile fails. The one release is for that
  // stream, and the one left alive belongs to the RAW file.
  EXPECT_EQ(sdktest::live("stream"), 1u);
  EXPECT_EQ(countOf(sdktest::callNames(), "EdsRelease"), 1);

  // With a profile: it is passed to the SDK and released afterwards.
  writeAll(path("sample.icc"), QByteArray(200, 'p'));
  s.EdsSimClearJournal();
  sdk().DevelopRAWPicture(path("out.jpg"), FileFormatJPEG, BitsPerPixel24Bits, path("sample.icc"),
                          75);
  const auto saves = sdkCallsOf("EdsSaveImage(");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_NE(saves[0].find("{75, stream#"), std::string::npos) << saves[0];
  EXPECT_EQ(sdktest::live("stream"), 1u);
  sdk().CloseRAWObject();
}

TEST_F(Raw, LongNamesAreRefused) {
  fetchRaw();
  // The fill makes the whole path 255 characters: with a 40-character directory, 40 + 1 + 214.
  // That length must already be refused.
  const QString longName = tmp.path() + "/" + QString(255 - tmp.path().size() - 1, 'r');
  ASSERT_EQ(longName.size(), 255);
  EXPECT_EQ(camError([&] { sdk().OpenRAWObject(longName); }), "Filename " + longName + " too long");
  // The refused name does not block the session: a valid file opens afterwards, which the
  // development checks below need.
  sdk().OpenRAWObject(rawFile);
  EXPECT_EQ(camError([&] {
              sdk().DevelopRAWPicture(longName, FileFormatTIFF, BitsPerPixel24Bits, QString(), 90);
            }),
            "Filename " + longName + " too long");
  // The output name is short here, so the profile name is what fails, with a message of its own.
  EXPECT_EQ(camError([&] {
              sdk().DevelopRAWPicture(path("o.tif"), FileFormatTIFF, BitsPerPixel24Bits, longName,
                                      90);
            }),
            "ICC profile filename " + longName + " too long");
  sdk().CloseRAWObject();
}

// The component's own RAW operations do nothing on the camera.
TEST_F(Raw, TheComponentsOwnRawOperationsDoNothing) {
  fetchRaw();
  const RAWObjectDevAvailType avail = cam->OpenRAWObject(rawFile);
  EXPECT_TRUE(marked(avail.WhiteBalance).empty());
  cam->SetRAWDevelopmentParameters({RemoteFormatWBKelvin, 5000});
  // The Kelvin setting from the line before is not kept: the white balance reads back as 0.
  EXPECT_EQ(cam->GetRAWDevelopmentParameters().WhiteBalance, 0);
  cam->DevelopRAWPicture(path("none.tif"), FileFormatTIFF, BitsPerPixel24Bits, QString(), 90);
  cam->CloseRAWObject();
  EXPECT_TRUE(sdktest::callNames().empty());
  EXPECT_FALSE(QFileInfo::exists(path("none.tif")));
}

}  // namespace
