// The settings record and the availability record with their byte layouts,
// reading and writing the settings against the stand-in (retried writes,
// Kelvin rounding, image quality rules), and the camera remote parameters file.
#include <functional>

#include "RemoteFixture.h"
#include "camera/RemoteParamsFile.h"

namespace {

using namespace vx;
using camtest::camError;
using camtest::sdkCallsOf;

// --- Byte layout of the 48-byte settings record --------------------------------

struct FieldCase {
  // Position of the byte in the serialized record. Kelvin has two cases, 16 and 19, for its first
  // and last byte.
  int offset;
  // Fills in one field. The test applies it to a fresh record and again to a shared one, so a
  // setter must not disturb the fields of other cases.
  std::function<void(RemoteReleaseParametersType&)> set;
  // The expected byte, unsigned: a negative setting shows up in two's complement, so -9 is 0xF7
  // and -4 is 0xFC.
  quint8 byte;
};

// Serializes each field alone to pin its offset, then all of them together to show that no field
// overwrites another and that the gaps stay zero. The Kelvin value 0x04030201 has four different
// bytes, so finding 0x01 at 16 and 0x04 at 19 proves that the low byte comes first.
TEST(ParamsRecord, EachFieldHasItsOffsetAndThePaddingIsZero) {
  const std::vector<FieldCase> fields{
      {0, [](auto& p) { p.CompQuality = RemoteFormatQualityFine; }, 3},
      {1, [](auto& p) { p.CompQualityPic2RAW = RemoteFormatQualityNormal; }, 2},
      {2, [](auto& p) { p.ImageSize = RemoteFormatSizeSmall; }, 3},
      {3, [](auto& p) { p.ImageSizePic2RAW = RemoteFormatSizeMedium; }, 2},
      {4, [](auto& p) { p.StrobeSetting = RemoteFormatFlashType(7); }, 7},
      {5, [](auto& p) { p.StrobeCompSetting = RemoteFormatFlashCompType(13); }, 13},
      {6, [](auto& p) { p.ImageMode = RemoteFormatShootingModeProgram; }, 16},
      {7, [](auto& p) { p.DriveMode = RemoteFormatDriveModeType(7); }, 7},
      {8, [](auto& p) { p.MLWeiMode = RemoteFormatMLWeiType(6); }, 6},
      {9, [](auto& p) { p.AFMode = RemoteFormatAFModeManual; }, 4},
      {10, [](auto& p) { p.AFDistance = RemoteFormatAFDistType(12); }, 12},
      {11, [](auto& p) { p.AFFocusingPoint = RemoteFormatAFFocusingPointType(5); }, 5},
      {12, [](auto& p) { p.AFAssistLight = RemoteFormatAFLightOff; }, 2},
      {13, [](auto& p) { p.WhiteBalanceSetting = RemoteFormatWBKelvin; }, 13},
      {16, [](auto& p) { p.WhiteBalanceKelvin = 0x04030201; }, 0x01},
      {19, [](auto& p) { p.WhiteBalanceKelvin = 0x04030201; }, 0x04},
      {20, [](auto& p) { p.WhiteBalanceShift.WBShiftEnabled = true; }, 1},
      {21, [](auto& p) { p.WhiteBalanceShift.AmberBlue = -9; }, 0xF7},
      {22, [](auto& p) { p.WhiteBalanceShift.GreenMagenta = 9; }, 9},
      {23, [](auto& p) { p.PictureStyle.PictureStyleEnabled = true; }, 1},
      {24, [](auto& p) { p.PictureStyle.PictureStyle = PictureStyleNumberType(12); }, 12},
      {25, [](auto& p) { p.PictureStyle.Contrast = -4; }, 0xFC},
      {26, [](auto& p) { p.PictureStyle.Sharpness = 7; }, 7},
      {27, [](auto& p) { p.PictureStyle.Saturation = 4; }, 4},
      {28, [](auto& p) { p.PictureStyle.SaturationUsed = true; }, 1},
      {29, [](auto& p) { p.PictureStyle.ColorTone = -1; }, 0xFF},
      {30, [](auto& p) { p.PictureStyle.ColorToneUsed = true; }, 1},
      {31, [](auto& p) { p.PictureStyle.MonochromeFilter = MonochromeFilterGreen; }, 4},
      {32, [](auto& p) { p.PictureStyle.MonochromeFilterUsed = true; }, 1},
      {33, [](auto& p) { p.PictureStyle.MonochromeTone = MonochromeToneViolet; }, 3},
      {34, [](auto& p) { p.PictureStyle.MonochromeToneUsed = true; }, 1},
      {35, [](auto& p) { p.Contrast = RemoteFormatLevelHigh; }, 3},
      {36, [](auto& p) { p.ColorGain = RemoteFormatLevelLow; }, 1},
      {37, [](auto& p) { p.Sharpness = RemoteFormatLevelDefault; }, 2},
      {38, [](auto& p) { p.ColorSpace = RemoteFormatColorSpaceType(2); }, 2},
      {39, [](auto& p) { p.ISO = RemoteFormatISO100; }, RemoteFormatISO100},
      {40, [](auto& p) { p.Av = RemoteFormatAV5_6; }, RemoteFormatAV5_6},
      {41, [](auto& p) { p.Tv = RemoteFormatTVType(59); }, 59},
      {42, [](auto& p) { p.ExposureCompensation = RemoteFormatExposureCompType(31); }, 31},
      {43, [](auto& p) { p.PhotoEffect = RemoteFormatPhotoEffectType(6); }, 6},
      {44, [](auto& p) { p.Beep = RemoteFormatBeepOff; }, 2},
  };
  // Collects the values of the whole table. The two Kelvin cases set the same number, so applying
  // both does no harm.
  RemoteReleaseParametersType all;
  for (const FieldCase& f : fields) {
    RemoteReleaseParametersType one;
    f.set(one);
    const QByteArray bytes = SerializeRemoteParams(one);
    // Has to be an ASSERT: the next check indexes into the array, and a shorter one would be read
    // past its end.
    ASSERT_EQ(bytes.size(), kRemoteParamsSize);
    // The cast matters where char is signed: without it 0xF7 would be compared as -9 and never
    // equal the expected 247.
    EXPECT_EQ(static_cast<quint8>(bytes[f.offset]), f.byte) << "offset " << f.offset;
    f.set(all);
  }
  const QByteArray bytes = SerializeRemoteParams(all);
  // Bytes 14 and 15 fill the gap before the four-byte Kelvin value at 16, and 45 to 47 bring the
  // 45 bytes in front of them up to 48.
  for (int pad : {14, 15, 45, 46, 47}) EXPECT_EQ(bytes[pad], '\0') << pad;
  for (int i = 0; i < 45; ++i) {
    // 14 and 15 are padding; 17 and 18 are the middle Kelvin bytes, which have no case in the
    // table. The table gives each remaining byte a non-zero value, so a zero here means that a
    // later field wiped an earlier one.
    if (i != 14 && i != 15 && i != 17 && i != 18) {
      EXPECT_NE(bytes[i], '\0') << i;
    }
  }
  // The round trip holds only because each value in the table lies within its range, some right at
  // the limit, such as -9 for AmberBlue and -4 for the style's contrast. A value beyond its range
  // would come back as 0.
  EXPECT_EQ(SerializeRemoteParams(DeserializeRemoteParams(bytes)), bytes);
}

// Starts from a record full of 0xFF, which is too large for the enumerated settings but is -1 for
// the signed ones. Settings out of range must read as 0, the value that RemoteSetRemoteParams
// leaves alone, instead of failing the whole record.
TEST(ParamsRecord, OutOfRangeBytesReadAsLeaveUnchanged) {
  QByteArray bytes(kRemoteParamsSize, '\xFF');
  bytes[20] = 2;   // WBShiftEnabled: any non-zero byte is true
  bytes[21] = 10;  // AmberBlue beyond 9
  bytes[25] = -5;  // contrast beyond -4
  bytes[26] = 8;   // sharpness beyond 7
  // The one flag set to zero, against the 0xFF at offset 23 that must read as true.
  bytes[28] = 0;
  const RemoteReleaseParametersType p = DeserializeRemoteParams(bytes);
  EXPECT_EQ(p.CompQuality, 0);
  EXPECT_EQ(p.ImageSize, 0);
  EXPECT_EQ(p.ImageMode, 0);
  EXPECT_EQ(p.WhiteBalanceSetting, 0);
  // Four 0xFF bytes make -1, and the reader passes it on: the Kelvin number is not limited to a
  // range at this stage.
  EXPECT_EQ(p.WhiteBalanceKelvin, -1);
  EXPECT_TRUE(p.WhiteBalanceShift.WBShiftEnabled);
  EXPECT_EQ(p.WhiteBalanceShift.AmberBlue, 0);
  // The same byte 0xFF is a legal value here, since -1 lies between -9 and 9.
  EXPECT_EQ(p.WhiteBalanceShift.GreenMagenta, -1);
  EXPECT_TRUE(p.PictureStyle.PictureStyleEnabled);
  EXPECT_EQ(p.PictureStyle.PictureStyle, 0);
  EXPECT_EQ(p.PictureStyle.Contrast, 0);
  EXPECT_EQ(p.PictureStyle.Sharpness, 0);
  EXPECT_FALSE(p.PictureStyle.SaturationUsed);
  EXPECT_EQ(p.PictureStyle.MonochromeFilter, MonochromeFilterNone);
  EXPECT_EQ(p.ISO, 0);
  EXPECT_EQ(p.Av, 0);
  EXPECT_EQ(p.Tv, 0);
  EXPECT_EQ(p.PhotoEffect, 0);
  EXPECT_EQ(p.Beep, 0);
  // Values inside their ranges are kept.
  bytes[13] = 16;
  // The highest valid values: the availability record has 60 Tv flags and 17 for white balance, so
  // the last indices are 59 and 16.
  bytes[41] = 59;
  EXPECT_EQ(DeserializeRemoteParams(bytes).WhiteBalanceSetting, 16);
  EXPECT_EQ(DeserializeRemoteParams(bytes).Tv, 59);
}

// --- Byte layout of the 340-byte availability record ------------------------------

struct AvailCase {
  const char* name;
  // Position of the field's first flag; entry i is expected at offset + i.
  int offset;
  // Number of flags in the field, one byte each. The counts are also summed up to prove that the
  // table covers the whole record.
  int count;
  // Returns a reference, so that the same accessor sets an entry before serializing and reads it
  // back afterwards.
  std::function<bool&(RemoteReleaseAvailParametersType&, int)> flag;
};

// Builds a case for an array field, using the field's own name for the failure text. The
// captureless lambda indexes the array, so the two single flags, WhiteBalanceShift and
// PictureStyle, need cases written by hand that ignore the index.
#define VX_AVAIL(field, offset, count)                                                  \
  AvailCase {                                                                           \
#field, offset, count,                                                              \
        [](RemoteReleaseAvailParametersType & a, int i) -> bool& { return a.field[i]; } \
  }

// Sets a single flag at a time and looks for the one byte that changed. Testing the first and last
// entry of a field pins both its start and its length: ISO at 171 with 26 entries must reach byte
// 196, right before Av at 197.
TEST(ParamsAvailRecord, EachFieldHasItsOffsetAndLength) {
  const std::vector<AvailCase> fields{
      VX_AVAIL(CompQuality, 0, 6),
      VX_AVAIL(CompQualityPic2RAW, 6, 6),
      VX_AVAIL(ImageSize, 12, 7),
      VX_AVAIL(ImageSizePic2RAW, 19, 7),
      VX_AVAIL(StrobeSetting, 26, 8),
      VX_AVAIL(StrobeCompSetting, 34, 14),
      VX_AVAIL(DriveMode, 48, 8),
      VX_AVAIL(ImageMode, 56, 45),
      VX_AVAIL(MLWeiMode, 101, 7),
      VX_AVAIL(AFMode, 108, 5),
      VX_AVAIL(AFDistance, 113, 13),
      VX_AVAIL(AFFocusingPoint, 126, 8),
      VX_AVAIL(AFAssistLight, 134, 3),
      VX_AVAIL(WhiteBalanceSetting, 137, 17),
      AvailCase{
          "WhiteBalanceShift", 154, 1,
          [](RemoteReleaseAvailParametersType& a, int) -> bool& { return a.WhiteBalanceShift; }},
      AvailCase{"PictureStyle", 155, 1,
                [](RemoteReleaseAvailParametersType& a, int) -> bool& { return a.PictureStyle; }},
      VX_AVAIL(Contrast, 156, 4),
      VX_AVAIL(ColorGain, 160, 4),
      VX_AVAIL(Sharpness, 164, 4),
      VX_AVAIL(ColorSpace, 168, 3),
      VX_AVAIL(ISO, 171, 26),
      VX_AVAIL(Av, 197, 41),
      VX_AVAIL(Tv, 238, 60),
      VX_AVAIL(ExposureCompensation, 298, 32),
      VX_AVAIL(PhotoEffect, 330, 7),
      VX_AVAIL(Beep, 337, 3),
  };
  int covered = 0;
  for (const AvailCase& f : fields) {
    // For the fields with a count of 1 both values are 0, so the same entry is simply checked
    // twice.
    for (int entry : {0, f.count - 1}) {
      RemoteReleaseAvailParametersType a;
      f.flag(a, entry) = true;
      const QByteArray bytes = SerializeRemoteAvail(a);
      ASSERT_EQ(bytes.size(), kRemoteAvailSize);
      // Exactly one set byte also shows that a new record starts with its flags false.
      EXPECT_EQ(bytes.count('\1'), 1) << f.name;
      EXPECT_EQ(bytes.indexOf('\1'), f.offset + entry) << f.name << " entry " << entry;
      // The accessor takes a non-const reference, which cannot bind to the temporary returned by
      // DeserializeRemoteAvail. Moving it into a unique_ptr gives an object that can be referred
      // to and lives until the end of the expression.
      EXPECT_TRUE(
          f.flag(*std::make_unique<RemoteReleaseAvailParametersType>(DeserializeRemoteAvail(bytes)),
                 entry))
          << f.name;
    }
    covered += f.count;
  }
  // Together with the offsets checked above, a sum of 340 means that the fields leave no gap and
  // no byte without a case; the last one, Beep, ends at 337 + 3 = 340.
  EXPECT_EQ(covered, kRemoteAvailSize);
}

#undef VX_AVAIL

// --- Reading and writing the settings on the camera ----------------------------

class Params : public camtest::CameraTest {
 protected:
  // Each test starts with a connected camera in remote mode. The journal is cleared last, so that
  // the calls made while connecting do not count in tests that compare the exact list of calls.
  void SetUp() override {
    CameraTest::SetUp();
    connect();
    startRemote();
    s.EdsSimClearJournal();
  }
  // A record that changes only the white balance: the other fields keep their defaults, which
  // leave the camera's settings alone. The number has a meaning only together with the Kelvin
  // setting, so both are set.
  RemoteReleaseParametersType kelvin(int k) {
    RemoteReleaseParametersType p;
    p.WhiteBalanceSetting = RemoteFormatWBKelvin;
    p.WhiteBalanceKelvin = k;
    return p;
  }
};

// The pair holds the temperature asked for and the one the camera must end up with.
class ParamsKelvin : public Params, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Checks the rounded number on the camera itself and again through RemoteGetRemoteParams, so the
// caller reads back 5600 after asking for 5678.
TEST_P(ParamsKelvin, ColourTemperatureIsRoundedDownToHundreds) {
  cam->RemoteSetRemoteParams(kelvin(GetParam().first));
  // The camera's own code for Kelvin is 9, while the record uses 13, so the setting is translated
  // on its way.
  EXPECT_EQ(cameraU32(0x106), 9u);
  EXPECT_EQ(cameraU32(0x107), static_cast<uint32_t>(GetParam().second));
  EXPECT_EQ(cam->RemoteGetRemoteParams().WhiteBalanceKelvin, GetParam().second);
}

// 5678, 5699, 2599 and 10099 would go up if rounded to the nearest hundred; 5600 must stay as it
// is.
INSTANTIATE_TEST_SUITE_P(Values, ParamsKelvin,
                         ::testing::Values(std::pair{5678, 5600}, std::pair{5600, 5600},
                                           std::pair{5699, 5600}, std::pair{2599, 2500},
                                           std::pair{10099, 10000}));

// Fixes the order as well: the camera's white balance, then the live view's, both with code 9, and
// the rounded temperature last.
TEST_F(Params, WhiteBalanceGoesToTheLiveViewTooWhenTheCameraHasIt) {
  cam->RemoteSetRemoteParams(kelvin(5678));
  const auto writes = sdkCallsOf("EdsSetPropertyData");
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_NE(writes[0].find("0x00000106, 0, 4=9)"), std::string::npos) << writes[0];
  EXPECT_NE(writes[1].find("0x00000502, 0, 4=9)"), std::string::npos) << writes[1];
  EXPECT_NE(writes[2].find("0x00000107, 0, 4=5600)"), std::string::npos) << writes[2];
}

TEST_F(Params, WithoutLiveViewOnlyTheCameraWhiteBalanceIsWritten) {
  // SetUp has already connected the default camera. It must be let go completely, down to the cam
  // object, before connect can bring up one with another scenario.
  cam->Disconnect();
  cam->CloseCameraEnumeration();
  cam.reset();
  connect(R"({"cameras":[{"liveView":false}]})");
  startRemote();
  // Connecting again has filled the journal, so it is cleared a second time before the calls under
  // test.
  s.EdsSimClearJournal();
  cam->RemoteSetRemoteParams(kelvin(3000));
  for (const auto& l : sdkCallsOf("EdsSetPropertyData"))
    EXPECT_EQ(l.find("0x00000502"), std::string::npos) << l;
}

// Zero in a field means "leave unchanged", and a record of nothing else must not cause a single
// SDK call, not even the device info query that precedes an image quality write.
TEST_F(Params, AnEmptyRecordChangesNothing) {
  cam->RemoteSetRemoteParams(RemoteReleaseParametersType{});
  EXPECT_TRUE(sdktest::callNames().empty());
}

// Goes through three steps with one record: Fine without a size is dropped before any SDK call,
// RAW without a size is written, and Normal together with Small is written too.
TEST_F(Params, ImageQualityNeedsASizeUnlessItIsRaw) {
  const uint32_t before = cameraU32(0x100);
  RemoteReleaseParametersType p;
  p.CompQuality = RemoteFormatQualityFine;
  cam->RemoteSetRemoteParams(p);
  EXPECT_TRUE(sdktest::callNames().empty());
  EXPECT_EQ(cameraU32(0x100), before);

  // ImageSize is still 0 here, which is enough for RAW.
  p.CompQuality = RemoteFormatQualityRAW;
  cam->RemoteSetRemoteParams(p);
  EXPECT_EQ(sdktest::callNames(),
            (std::vector<std::string>{"EdsGetDeviceInfo", "EdsSetPropertyData"}));
  EXPECT_EQ(DecodeImageQuality(cameraU32(0x100), true).CompQuality, RemoteFormatQualityRAW);

  p.CompQuality = RemoteFormatQualityNormal;
  p.ImageSize = RemoteFormatSizeSmall;
  cam->RemoteSetRemoteParams(p);
  // One camera property holds both quality and size, so it is decoded and the two parts are
  // compared separately.
  const ImageQualityFields f = DecodeImageQuality(cameraU32(0x100), true);
  EXPECT_EQ(f.CompQuality, RemoteFormatQualityNormal);
  EXPECT_EQ(f.ImageSize, RemoteFormatSizeSmall);
}

// A refused setting is tried 51 times, 100 ms apart, then the next one follows.
TEST_F(Params, RefusedSettingIsRetriedForFiveSecondsAndSkipped) {
  // Starts from the camera's present settings, so the refused Tv sits among many others that are
  // written normally and must not add pauses.
  RemoteReleaseParametersType p = cam->RemoteGetRemoteParams();
  p.Tv = RemoteFormatTV1_125;
  p.ISO = RemoteFormatISO1000;
  s.EdsSimClearJournal();
  // A last argument of 0 keeps the fault on for all the tries, where the 3 in the next test lets
  // the fourth try through.
  s.EdsSimSetFault("EdsSetPropertyData", 0x406, 0x81, 1, 0);
  EXPECT_EQ(camError([&] { cam->RemoteSetRemoteParams(p); }), "");
  int tvWrites = 0;
  for (const auto& l : sdkCallsOf("EdsSetPropertyData"))
    if (l.find("0x00000406") != std::string::npos) ++tvWrites;
  EXPECT_EQ(tvWrites, 51);
  // Fifty pauses of 100 ms lie between 51 tries, which makes the five seconds; after the last
  // refusal there is no further wait.
  EXPECT_EQ(fake.pauses(), std::vector<int>(50, 100));
  // The new ISO arrives although Tv was given up: one refused setting does not stop the others.
  EXPECT_EQ(DecodeISO(cameraU32(0x402)), RemoteFormatISO1000);
}

// Three refusals cost three pauses, the fourth try is accepted, and the retrying ends there.
TEST_F(Params, SettingARefusedValueOnceIsRetriedUntilItIsTaken) {
  RemoteReleaseParametersType p;
  p.ISO = RemoteFormatISO1000;
  s.EdsSimSetFault("EdsSetPropertyData", 0x402, 0x81, 1, 3);
  cam->RemoteSetRemoteParams(p);
  EXPECT_EQ(fake.pauses(), std::vector<int>(3, 100));
  EXPECT_EQ(DecodeISO(cameraU32(0x402)), RemoteFormatISO1000);
}

// A property that cannot be read becomes 0 in the record and the reading goes on. Writing such a
// record back would therefore leave that setting alone.
TEST_F(Params, ReadsWhatTheCameraReportsAndZeroForFailedReads) {
  s.EdsSimSetFault("EdsGetPropertyData", 0x402, 0x81, 1, 1);
  const RemoteReleaseParametersType p = cam->RemoteGetRemoteParams();
  EXPECT_EQ(p.ISO, 0);
  EXPECT_EQ(p.ImageMode, RemoteFormatShootingModeManual);
  EXPECT_EQ(p.CompQuality, RemoteFormatQualityFine);
  EXPECT_EQ(p.WhiteBalanceSetting, RemoteFormatWBType(1));
  EXPECT_EQ(p.WhiteBalanceKelvin, 0);  // not Kelvin: not read
  EXPECT_TRUE(p.WhiteBalanceShift.WBShiftEnabled);
  EXPECT_TRUE(p.PictureStyle.PictureStyleEnabled);
  EXPECT_EQ(p.PictureStyle.Sharpness, 3);
  EXPECT_FALSE(p.PictureStyle.MonochromeFilterUsed);
  // The record's own Contrast is not filled from the camera; the contrast in use is reported
  // within PictureStyle.
  EXPECT_EQ(p.Contrast, 0);
  EXPECT_EQ(p.AFDistance, 0);
  EXPECT_EQ(sdktest::callNames()[0], "EdsGetDeviceInfo");
}

// 2147483647, or 0x7FFFFFFF, marks a value that the camera does not offer. In the shift it
// disables the pair, so the 3 beside it is dropped and GreenMagenta reads 0; in the style it
// concerns only its own entry. The monochrome tone is marked by -1 instead.
TEST_F(Params, UnavailableShiftAndUnusedStyleParameters) {
  cam->Disconnect();
  cam->CloseCameraEnumeration();
  cam.reset();
  connect(R"({"cameras":[{"properties":{
      "0x108":{"value":[2147483647, 3]},
      "0x115":{"value":[2, 5, 2147483647, -2, 3, -1]}}}]})");
  startRemote();
  const RemoteReleaseParametersType p = cam->RemoteGetRemoteParams();
  EXPECT_FALSE(p.WhiteBalanceShift.WBShiftEnabled);
  EXPECT_EQ(p.WhiteBalanceShift.GreenMagenta, 0);
  const PictureStyleType& st = p.PictureStyle;
  EXPECT_EQ(st.Contrast, 2);
  EXPECT_EQ(st.Sharpness, 5);
  EXPECT_FALSE(st.SaturationUsed);
  EXPECT_EQ(st.Saturation, 0);
  EXPECT_TRUE(st.ColorToneUsed);
  EXPECT_EQ(st.ColorTone, -2);
  EXPECT_TRUE(st.MonochromeFilterUsed);
  EXPECT_EQ(st.MonochromeFilter, MonochromeFilterRed);
  EXPECT_FALSE(st.MonochromeToneUsed);

  // Written back: the unused ones as their markers, sign-extended.
  s.EdsSimClearJournal();
  cam->RemoteSetRemoteParams(p);
  const auto styles = sdkCallsOf("EdsSetPropertyData");
  std::vector<int32_t> params(6);
  ASSERT_EQ(s.EdsSimGetCameraProperty(0, 0x115, 24, params.data()), 0u);
  // Saturation and monochrome tone are 0 in the record, yet their markers return because the Used
  // flags are false. The colour tone of -2 must arrive as a 32-bit -2, not as the byte 0xFE.
  EXPECT_EQ(params, (std::vector<int32_t>{2, 5, 0x7FFFFFFF, -2, 3, -1}));
}

// --- The parameters file ---------------------------------------------------------

TEST_F(Params, SavedFileHoldsTheSizeAndTheRecord) {
  const QString file = path("camera.par");
  cam->RemoteSaveCameraRemoteParams(file);
  const QByteArray bytes = readAll(file);
  ASSERT_EQ(bytes.size(), 52);
  // The leading number is the record size, 48 or 0x30, stored low byte first; 4 + 48 gives the 52
  // bytes.
  EXPECT_EQ(bytes.left(4), QByteArray::fromHex("30000000"));
  EXPECT_EQ(bytes.mid(4), SerializeRemoteParams(cam->RemoteGetRemoteParams()));
}

// The settings are read before the file is touched, so an error from the camera must leave the old
// content as it was.
TEST_F(Params, FailedSaveKeepsTheExistingFile) {
  const QString file = path("keep.par");
  writeAll(file, "good old file");
  s.EdsSimSetFault("EdsGetDeviceInfo", -1, 0xC1, 1, 1);
  EXPECT_EQ(camError([&] { cam->RemoteSaveCameraRemoteParams(file); }),
            "EdsGetDeviceInfo errorcode 0x000000C1, Communication disconnected");
  EXPECT_EQ(readAll(file), "good old file");
  // No half-written or temporary file may stay behind next to the old one.
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"keep.par"});

  cam->RemoteEnd();
  EXPECT_EQ(camError([&] { cam->RemoteSaveCameraRemoteParams(path("new.par")); }),
            "Camera not in remote mode");
  EXPECT_FALSE(QFileInfo::exists(path("new.par")));
}

// The file keeps 5678 as it was saved; the rounding to 5600 happens only when the value is written
// to the camera.
TEST_F(Params, LoadAppliesTheFileToTheCamera) {
  RemoteReleaseParametersType p = kelvin(5678);
  p.ISO = RemoteFormatISO100;
  const QString file = path("load.par");
  writeAll(file, QByteArray::fromHex("30000000") + SerializeRemoteParams(p));
  cam->RemoteLoadCameraRemoteParams(file);
  EXPECT_EQ(cameraU32(0x106), 9u);
  EXPECT_EQ(cameraU32(0x107), 5600u);
  EXPECT_EQ(DecodeISO(cameraU32(0x402)), RemoteFormatISO100);
}

// The body has the right 48 bytes, so it is the leading number alone that gives the file away:
// 3d010000 is the mark of the probe cache. The empty call list shows that a file is checked
// completely before anything is sent.
TEST_F(Params, LoadRefusesAFileOfAnotherFormat) {
  const QString file = path("cache-like");
  writeAll(file, QByteArray::fromHex("3d010000") + QByteArray(48, '\1'));
  EXPECT_EQ(camError([&] { cam->RemoteLoadCameraRemoteParams(file); }),
            "Camera remote parameters file " + file +
                " is of invalid data format. Please create a new file.");
  EXPECT_TRUE(sdktest::callNames().empty());

  // The opposite case: the right leading number, but only 10 of the 48 bytes after it.
  const QString shortFile = path("short.par");
  writeAll(shortFile, QByteArray::fromHex("30000000") + QByteArray(10, '\0'));
  EXPECT_FALSE(camError([&] { cam->RemoteLoadCameraRemoteParams(shortFile); }).isEmpty());
  EXPECT_TRUE(sdktest::callNames().empty());
  EXPECT_THROW(cam->RemoteLoadCameraRemoteParams(path("missing.par")), EInOutError);
}

// 200 is beyond the last white balance value, 16, and reads as 0. That skips the white balance but
// neither rejects the file nor holds back the valid ISO next to it.
TEST_F(Params, LoadIgnoresOutOfRangeBytes) {
  QByteArray body(kRemoteParamsSize, '\0');
  body[13] = static_cast<char>(200);  // white balance beyond its range
  body[39] = static_cast<char>(RemoteFormatISO1000);
  const QString file = path("range.par");
  writeAll(file, QByteArray::fromHex("30000000") + body);
  const uint32_t wb = cameraU32(0x106);
  cam->RemoteLoadCameraRemoteParams(file);
  EXPECT_EQ(cameraU32(0x106), wb);
  EXPECT_EQ(DecodeISO(cameraU32(0x402)), RemoteFormatISO1000);
}

}  // namespace
