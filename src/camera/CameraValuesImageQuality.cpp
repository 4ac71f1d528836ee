// The image quality property (0x100): the main image's size, format and
// quality code, and the same three fields for the JPEG that accompanies a RAW
// picture, each in its own group of four bits.

#include "camera/CameraValues.h"

namespace vx {

namespace {

constexpr int kMainSizeShift = 24;
constexpr int kMainFormatShift = 20;
constexpr int kMainQualityShift = 16;
constexpr int kSecondSizeShift = 8;
constexpr int kSecondFormatShift = 4;
constexpr int kSecondQualityShift = 0;

constexpr quint32 kFormatJpeg = 1;
constexpr quint32 kFormatRawOlder = 2;
constexpr quint32 kFormatRawNewer = 6;
constexpr quint32 kRawQualityCode = 4;
// The format bits, 4 to 7, are 0 in this filling and the next, which is how DecodeImageQuality
// recognises that there is no second image.
constexpr quint32 kNoSecondImageNewer = 0xFF0F;  // JPEG only, newer protocol
constexpr quint32 kRawAloneNewer = 0x0F0F;       // RAW without JPEG, newer protocol

// A value without a code occupies its field as 0xF.
quint32 field(std::optional<quint32> code, int shift) {
  // The mask keeps a code inside its own four bits, so it cannot spill into the neighbouring
  // field.
  return (code ? *code & 0xF : 0xF) << shift;
}

constexpr quint32 nibble(quint32 value, int shift) { return (value >> shift) & 0xF; }

RemoteFormatQualityType qualityOf(quint32 code, bool NewerProtocol) {
  // This test has to come first, since DecodeQuality does not know which protocol is in use.
  if (NewerProtocol && code == 0) return RemoteFormatQualitySuperfine;
  return DecodeQuality(code);
}

}  // namespace

quint32 EncodeImageQuality(RemoteFormatQualityType CompQuality,
                           RemoteFormatQualityType CompQualityPic2RAW,
                           RemoteFormatSizeType ImageSize, RemoteFormatSizeType ImageSizePic2RAW,
                           bool NewerProtocol) {
  if (CompQuality != RemoteFormatQualityRAW) {
    quint32 value = field(EncodeSize(ImageSize), kMainSizeShift) | kFormatJpeg << kMainFormatShift |
                    field(EncodeQuality(CompQuality), kMainQualityShift);
    // The low 16 bits are still 0, so adding only fills them. With size and quality unused,
    // 0x0F1F0000 becomes 0x0F1FFF0F.
    if (NewerProtocol) value += kNoSecondImageNewer;
    return value;
  }
  // ImageSize is ignored for RAW. RAW alone gives 0x00240000 for the older protocol and 0x00640F0F
  // for the newer one.
  quint32 value = (NewerProtocol ? kFormatRawNewer : kFormatRawOlder) << kMainFormatShift |
                  kRawQualityCode << kMainQualityShift;
  // Both must be unused; one set field is enough to write a JPEG.
  if (CompQualityPic2RAW == RemoteFormatQualityNotUsed &&
      ImageSizePic2RAW == RemoteFormatSizeNotUsed) {
    if (NewerProtocol) value += kRawAloneNewer;
    return value;
  }
  return value | field(EncodeSize(ImageSizePic2RAW), kSecondSizeShift) |
         kFormatJpeg << kSecondFormatShift |
         field(EncodeQuality(CompQualityPic2RAW), kSecondQualityShift);
}

quint32 EncodeImageQuality(const ImageQualityFields& Fields, bool NewerProtocol) {
  return EncodeImageQuality(Fields.CompQuality, Fields.CompQualityPic2RAW, Fields.ImageSize,
                            Fields.ImageSizePic2RAW, NewerProtocol);
}

ImageQualityFields DecodeImageQuality(quint32 PropertyValue, bool NewerProtocol) {
  ImageQualityFields fields;
  fields.ImageSize = DecodeSize(nibble(PropertyValue, kMainSizeShift));
  const quint32 mainFormat = nibble(PropertyValue, kMainFormatShift);
  // Either RAW code is accepted whatever NewerProtocol says, and the quality bits are then not
  // looked at.
  if (mainFormat == kFormatRawNewer || mainFormat == kFormatRawOlder) {
    fields.CompQuality = RemoteFormatQualityRAW;
  } else {
    fields.CompQuality = qualityOf(nibble(PropertyValue, kMainQualityShift), NewerProtocol);
  }
  // A format of 0 means no second image, so both Pic2RAW fields keep their unused default and the
  // filling bits are never decoded.
  if (nibble(PropertyValue, kSecondFormatShift) != 0) {
    fields.ImageSizePic2RAW = DecodeSize(nibble(PropertyValue, kSecondSizeShift));
    fields.CompQualityPic2RAW =
        qualityOf(nibble(PropertyValue, kSecondQualityShift), NewerProtocol);
  }
  return fields;
}

}  // namespace vx
