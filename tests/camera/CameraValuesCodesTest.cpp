// The image quality property's bit fields, picture style and photo effect
// codes, and the live-view and shutter-button command codes.

#include <gtest/gtest.h>

#include "camera/CameraValues.h"

namespace vx {
namespace {

// Rows of this type drive the round-trip test: the fields and the protocol flag go through both
// forms of EncodeImageQuality, which must give the code, and the code goes back through
// DecodeImageQuality. A row belongs in the table when it survives both directions. Inputs that
// lose something on the way, such as economy quality, are checked one way in the two corner-case
// tests instead.
struct QualityCase {
  const char* name;
  ImageQualityFields fields;
  bool newer;
  quint32 code;
};

// The arguments are paired by image, main image first and accompanying JPEG second, while the
// braces take both qualities and then both sizes. The two qualities share one type, as do the two
// sizes, so swapping them would still compile.
constexpr ImageQualityFields fields(
    RemoteFormatQualityType quality, RemoteFormatSizeType size,
    RemoteFormatQualityType jpegQuality = RemoteFormatQualityNotUsed,
    RemoteFormatSizeType jpegSize = RemoteFormatSizeNotUsed) {
  return {quality, jpegQuality, size, jpegSize};
}

// Each case encodes to its code and decodes back to its fields.
const QualityCase kRoundTrips[] = {
    {"newer large fine", fields(RemoteFormatQualityFine, RemoteFormatSizeLarge), true, 0x0013FF0F},
    {"newer RAW alone", fields(RemoteFormatQualityRAW, RemoteFormatSizeLarge), true, 0x00640F0F},
    {"newer RAW with large fine",
     fields(RemoteFormatQualityRAW, RemoteFormatSizeLarge, RemoteFormatQualityFine,
            RemoteFormatSizeLarge),
     true, 0x00640013},
    {"newer small normal", fields(RemoteFormatQualityNormal, RemoteFormatSizeSmall), true,
     0x0212FF0F},
    {"newer medium2 super fine", fields(RemoteFormatQualitySuperfine, RemoteFormatSizeMedium2),
     true, 0x0615FF0F},
    {"newer RAW with medium1 normal",
     fields(RemoteFormatQualityRAW, RemoteFormatSizeLarge, RemoteFormatQualityNormal,
            RemoteFormatSizeMedium1),
     true, 0x00640512},
    {"older large fine", fields(RemoteFormatQualityFine, RemoteFormatSizeLarge), false, 0x00130000},
    {"older medium normal", fields(RemoteFormatQualityNormal, RemoteFormatSizeMedium), false,
     0x01120000},
    // An older RAW value carries no accompanying-image bits.
    {"older RAW alone", fields(RemoteFormatQualityRAW, RemoteFormatSizeLarge), false, 0x00240000},
    {"older RAW with small super fine",
     fields(RemoteFormatQualityRAW, RemoteFormatSizeLarge, RemoteFormatQualitySuperfine,
            RemoteFormatSizeSmall),
     false, 0x00240215},
};

TEST(CameraValuesImageQuality, EncodesAndDecodesBack) {
  // Read 0x0212FF0F from the top: size 2 is small, format 1 is an image other than RAW, quality 2
  // is normal, and FF0F stands for no accompanying JPEG. On the older protocol that low half is
  // 0000 instead.
  for (const QualityCase& c : kRoundTrips) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeImageQuality(c.fields, c.newer), c.code);
    // The overload with separate arguments must agree with the struct form; it too takes both
    // qualities before both sizes.
    EXPECT_EQ(EncodeImageQuality(c.fields.CompQuality, c.fields.CompQualityPic2RAW,
                                 c.fields.ImageSize, c.fields.ImageSizePic2RAW, c.newer),
              c.code);
    // All four fields are compared, so the filler for a missing JPEG has to decode to the NotUsed
    // values.
    EXPECT_EQ(DecodeImageQuality(c.code, c.newer), c.fields);
  }
}

// These inputs are checked in the encoding direction, as several share a code with other fields.
// The filler has to be 0xF because 0 is a real size code, the one for large.
TEST(CameraValuesImageQuality, EncodingCornerCases) {
  // Values without a code fill their field with 0xF.
  EXPECT_EQ(EncodeImageQuality(fields(RemoteFormatQualityEconomy, RemoteFormatSizeMedium3), true),
            0x0F1FFF0Fu);
  // Here the quality has a code and the size has none, giving F, 1, 3 from the top. The low half
  // stays 0 as on any older image without RAW.
  EXPECT_EQ(EncodeImageQuality(fields(RemoteFormatQualityFine, RemoteFormatSizeNotUsed), false),
            0x0F130000u);
  // The accompanying JPEG fields are ignored unless the main image is RAW.
  EXPECT_EQ(EncodeImageQuality(fields(RemoteFormatQualityFine, RemoteFormatSizeLarge,
                                      RemoteFormatQualityNormal, RemoteFormatSizeSmall),
                               true),
            0x0013FF0Fu);
  // For RAW the main size bits are 0 whatever the size.
  EXPECT_EQ(EncodeImageQuality(fields(RemoteFormatQualityRAW, RemoteFormatSizeSmall), true),
            0x00640F0Fu);
  // Only one of the JPEG fields given: the other one has no code.
  EXPECT_EQ(EncodeImageQuality(fields(RemoteFormatQualityRAW, RemoteFormatSizeLarge,
                                      RemoteFormatQualityFine, RemoteFormatSizeNotUsed),
                               true),
            0x00640F13u);
}

// These codes are not what the encoder gives for the expected fields, or they hold digits without
// a value.
TEST(CameraValuesImageQuality, DecodingCornerCases) {
  // A zero quality code means super fine on a newer camera only.
  EXPECT_EQ(DecodeImageQuality(0x0010FF0F, true),
            fields(RemoteFormatQualitySuperfine, RemoteFormatSizeLarge));
  // The same quality digit 0 that gave super fine above has no meaning on the older protocol, yet
  // the size digit is still decoded.
  EXPECT_EQ(DecodeImageQuality(0x00100000, false),
            fields(RemoteFormatQualityNotUsed, RemoteFormatSizeLarge));
  // The zero rule also holds for the accompanying JPEG, whose quality is the lowest digit.
  EXPECT_EQ(DecodeImageQuality(0x00640010, true),
            fields(RemoteFormatQualityRAW, RemoteFormatSizeLarge, RemoteFormatQualitySuperfine,
                   RemoteFormatSizeLarge));
  // The digit 1 before the quality matters: 0010 gives a large size with unknown quality, whereas
  // 0000 in the round-trip table gives no accompanying image.
  EXPECT_EQ(DecodeImageQuality(0x00240010, false),
            fields(RemoteFormatQualityRAW, RemoteFormatSizeLarge, RemoteFormatQualityNotUsed,
                   RemoteFormatSizeLarge));
  // Format 2 is RAW on either protocol; unknown codes decode to 0.
  EXPECT_EQ(DecodeImageQuality(0x00240F0F, true),
            fields(RemoteFormatQualityRAW, RemoteFormatSizeLarge));
  // This is the code that economy with medium3 encodes to, so those two values do not come back.
  EXPECT_EQ(DecodeImageQuality(0x0F1FFF0F, true),
            fields(RemoteFormatQualityNotUsed, RemoteFormatSizeNotUsed));
  // With every digit set the format is neither 1 nor RAW, and each field falls back to NotUsed on
  // its own.
  EXPECT_EQ(DecodeImageQuality(0xFFFFFFFF, false),
            fields(RemoteFormatQualityNotUsed, RemoteFormatSizeNotUsed, RemoteFormatQualityNotUsed,
                   RemoteFormatSizeNotUsed));
}

TEST(CameraValuesCodes, PictureStyle) {
  // The index is the enum value, starting at 0, since this type has no NotUsed entry to skip.
  const quint32 codes[] = {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x21,
                           0x22, 0x23, 0x41, 0x42, 0x43, 0x87};
  // This has to stop the test on a mismatch, because the loop below indexes codes up to the value
  // count.
  ASSERT_EQ(std::size(codes), std::size_t(kValueCount<PictureStyleNumberType>));
  for (int v = 0; v < kValueCount<PictureStyleNumberType>; ++v) {
    EXPECT_EQ(EncodePictureStyle(PictureStyleNumberType(v)), codes[v]) << v;
    EXPECT_EQ(DecodePictureStyle(codes[v]), PictureStyleNumberType(v)) << v;
  }
  // Every unknown code reads as Standard; only the low byte counts.
  EXPECT_EQ(DecodePictureStyle(0x00), PictureStyleStandard);
  // 0x88 lies just past the highest listed code, 0x87.
  EXPECT_EQ(DecodePictureStyle(0x88), PictureStyleStandard);
  EXPECT_EQ(DecodePictureStyle(0x187), PictureStyleAuto);
  // 13 is one past the last value; it falls back to the code of value 0 instead of returning no
  // code.
  EXPECT_EQ(EncodePictureStyle(PictureStyleNumberType(13)), 0x81u);
}

// Off has the real code 0, so a missing code has to be reported as nullopt and cannot be reported
// as 0.
TEST(CameraValuesCodes, PhotoEffect) {
  EXPECT_EQ(EncodePhotoEffect(RemoteFormatPhotoEffectOff), 0x0u);
  EXPECT_EQ(EncodePhotoEffect(RemoteFormatPhotoEffectBW), 0x5u);
  for (auto v : {RemoteFormatPhotoEffectNotUsed, RemoteFormatPhotoEffectVivid,
                 RemoteFormatPhotoEffectNeutral, RemoteFormatPhotoEffectLowSharpening,
                 RemoteFormatPhotoEffectSepia}) {
    EXPECT_EQ(EncodePhotoEffect(v), std::nullopt) << int(v);
  }
  EXPECT_EQ(DecodePhotoEffect(0x0), RemoteFormatPhotoEffectOff);
  // 0x105 is read by its low byte, 0x05, which is the code for BW.
  EXPECT_EQ(DecodePhotoEffect(0x105), RemoteFormatPhotoEffectBW);
  EXPECT_EQ(DecodePhotoEffect(0x1), RemoteFormatPhotoEffectNotUsed);
}

TEST(CameraValuesCodes, LiveViewAndShutterButton) {
  // Indexed by enum value: 0 and 1 share code 1, and the last three are codes 1 to 3 with 0x8000
  // added. The loop bound 7 is written by hand and must follow the array.
  const quint32 lens[] = {0x1, 0x1, 0x2, 0x3, 0x8001, 0x8002, 0x8003};
  for (int v = 0; v < 7; ++v) {
    EXPECT_EQ(EncodeViewFinderDriveLens(RemoteViewFinderDriveLensType(v)), lens[v]) << v;
  }
  // Values 0 and 1 both encode to 0, so decoding cannot tell them apart.
  const quint32 af[] = {0x0, 0x0, 0x1, 0x2, 0x3};
  for (int v = 0; v < 5; ++v) {
    EXPECT_EQ(EncodeViewFinderAFMode(RemoteViewFinderAFModeType(v)), af[v]) << v;
  }
  // The zoom codes equal the magnification, so x10 is 0xA.
  EXPECT_EQ(EncodeViewFinderZoom(RemoteViewFinderZoomFit), 0x1u);
  EXPECT_EQ(EncodeViewFinderZoom(RemoteViewFinderZoomx5), 0x5u);
  EXPECT_EQ(EncodeViewFinderZoom(RemoteViewFinderZoomx10), 0xAu);
  // The last two codes are 0x1 and 0x3 with 0x10000 added.
  const quint32 shutter[] = {0x0, 0x1, 0x3, 0x10001, 0x10003};
  for (int v = 0; v < 5; ++v) {
    EXPECT_EQ(EncodeShutterButton(RemoteShutterButtonType(v)), shutter[v]) << v;
  }
}

// Unlike the other decoders that return a NotUsed value, this one answers Quick for an unknown
// code such as 4. 0x102 is read as 2, which gives LiveFace.
TEST(CameraValuesCodes, LiveViewAutofocusDecoding) {
  struct Case {
    quint32 code;
    RemoteViewFinderAFModeType value;
  };
  for (const Case& c :
       {Case{0, RemoteViewFinderAFModeQuick}, Case{1, RemoteViewFinderAFModeLive},
        Case{2, RemoteViewFinderAFModeLiveFace}, Case{3, RemoteViewFinderAFModeLiveMulti},
        Case{4, RemoteViewFinderAFModeQuick}, Case{0xFF, RemoteViewFinderAFModeQuick},
        Case{0x102, RemoteViewFinderAFModeLiveFace}}) {
    EXPECT_EQ(DecodeViewFinderAFMode(c.code), c.value) << c.code;
  }
}

}  // namespace
}  // namespace vx
