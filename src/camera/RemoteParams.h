/*
 * Declares the plain value records that carry camera settings between TEDSDK and the file code.
 * RemoteReleaseParametersType holds one value per setting, and RemoteReleaseAvailParametersType
 * runs parallel to it, mostly as arrays indexed by a setting's enumeration value. A RemoteFuncType
 * carries such an availability record inside it as part of the answer to starting remote mode.
 * Members have default initialisers, directly or through their own types, so a freshly declared
 * record holds zeros and false throughout.
 */
#pragma once

// The camera's shooting settings as one record, what the camera accepts, and
// what remote mode reports. The byte layouts of the parameters file and the
// probe cache are written field by field (see RemoteParamsFile.h).

#include <QtGlobal>
#include <array>

#include "camera/CameraValues.h"

namespace vx {

using IntN9_9Type = qint8;  // -9 to 9
using IntN4_4Type = qint8;  // -4 to 4
using Int0_7Type = quint8;  // 0 to 7

// The numeric values are stored as single bytes in the parameters file, so inserting an enumerator
// in the middle changes what saved files mean. A sixth value also needs the count of 5 raised in
// remoteParamsFields, or it reads back as 0.
enum MonochromeFilterType : quint8 {
  MonochromeFilterNone,
  MonochromeFilterYellow,
  MonochromeFilterOrange,
  MonochromeFilterRed,
  MonochromeFilterGreen,
};

// The same two constraints hold here as for MonochromeFilterType: stored values and a separate
// count of 5.
enum MonochromeToneType : quint8 {
  MonochromeToneNone,
  MonochromeToneSepia,
  MonochromeToneBlue,
  MonochromeToneViolet,
  MonochromeToneGreen,
};

// The flag and the two shifts are stored independently, so the shifts keep their values in the
// file even while WBShiftEnabled is false.
struct RemoteWhitebalanceShiftType {
  bool WBShiftEnabled = false;
  IntN9_9Type AmberBlue = 0;
  IntN9_9Type GreenMagenta = 0;
};

// A value and its "Used" flag are separate bytes in the file, and both are written whatever the
// flag says. Contrast and Sharpness have no such flag.
struct PictureStyleType {
  bool PictureStyleEnabled = false;
  PictureStyleNumberType PictureStyle = PictureStyleNumberType(0);
  IntN4_4Type Contrast = 0;
  // Unlike its neighbours this range starts at 0, so a stored byte of 0xFF, which reads as -1,
  // becomes 0.
  Int0_7Type Sharpness = 0;
  IntN4_4Type Saturation = 0;
  bool SaturationUsed = false;
  IntN4_4Type ColorTone = 0;
  bool ColorToneUsed = false;
  MonochromeFilterType MonochromeFilter = MonochromeFilterNone;
  bool MonochromeFilterUsed = false;
  MonochromeToneType MonochromeTone = MonochromeToneNone;
  bool MonochromeToneUsed = false;
};

// Every enumeration field: 0 = unknown when read, leave unchanged when written.
struct RemoteReleaseParametersType {
  RemoteFormatQualityType CompQuality = RemoteFormatQualityType(0);
  RemoteFormatQualityType CompQualityPic2RAW = RemoteFormatQualityType(0);
  RemoteFormatSizeType ImageSize = RemoteFormatSizeType(0);
  RemoteFormatSizeType ImageSizePic2RAW = RemoteFormatSizeType(0);
  RemoteFormatFlashType StrobeSetting = RemoteFormatFlashType(0);
  RemoteFormatFlashCompType StrobeCompSetting = RemoteFormatFlashCompType(0);
  RemoteFormatShootingModeType ImageMode = RemoteFormatShootingModeType(0);
  RemoteFormatDriveModeType DriveMode = RemoteFormatDriveModeType(0);
  RemoteFormatMLWeiType MLWeiMode = RemoteFormatMLWeiType(0);
  RemoteFormatAFModeType AFMode = RemoteFormatAFModeType(0);
  RemoteFormatAFDistType AFDistance = RemoteFormatAFDistType(0);
  RemoteFormatAFFocusingPointType AFFocusingPoint = RemoteFormatAFFocusingPointType(0);
  RemoteFormatAFLightType AFAssistLight = RemoteFormatAFLightType(0);
  RemoteFormatWBType WhiteBalanceSetting = RemoteFormatWBType(0);
  // Stored as four little-endian bytes and, unlike the enumerations, read back without a range
  // check.
  qint32 WhiteBalanceKelvin = 0;
  RemoteWhitebalanceShiftType WhiteBalanceShift;
  PictureStyleType PictureStyle;
  // Contrast and Sharpness here are levels of their own, stored apart from the members of the same
  // name inside PictureStyle.
  RemoteFormatLevelType Contrast = RemoteFormatLevelType(0);
  RemoteFormatLevelType ColorGain = RemoteFormatLevelType(0);
  RemoteFormatLevelType Sharpness = RemoteFormatLevelType(0);
  RemoteFormatColorSpaceType ColorSpace = RemoteFormatColorSpaceType(0);
  RemoteFormatISOType ISO = RemoteFormatISOType(0);
  RemoteFormatAVType Av = RemoteFormatAVType(0);
  RemoteFormatTVType Tv = RemoteFormatTVType(0);
  RemoteFormatExposureCompType ExposureCompensation = RemoteFormatExposureCompType(0);
  RemoteFormatPhotoEffectType PhotoEffect = RemoteFormatPhotoEffectType(0);
  RemoteFormatBeepType Beep = RemoteFormatBeepType(0);
};

// One flag per value of each setting: true when the camera accepts it; entry 0
// true means the setting cannot be changed.
struct RemoteReleaseAvailParametersType {
  // The array lengths fix the layout of the probe cache: together with the two single flags they
  // add up to the 340 bytes of kRemoteAvailSize.
  std::array<bool, 6> CompQuality{};
  std::array<bool, 6> CompQualityPic2RAW{};
  std::array<bool, 7> ImageSize{};
  std::array<bool, 7> ImageSizePic2RAW{};
  std::array<bool, 8> StrobeSetting{};
  std::array<bool, 14> StrobeCompSetting{};
  std::array<bool, 8> DriveMode{};
  std::array<bool, 45> ImageMode{};
  std::array<bool, 7> MLWeiMode{};
  std::array<bool, 5> AFMode{};
  std::array<bool, 13> AFDistance{};
  std::array<bool, 8> AFFocusingPoint{};
  std::array<bool, 3> AFAssistLight{};
  std::array<bool, 17> WhiteBalanceSetting{};
  // These two are single flags, so the rule about entry 0 does not apply to them.
  bool WhiteBalanceShift = false;
  bool PictureStyle = false;
  std::array<bool, 4> Contrast{};
  std::array<bool, 4> ColorGain{};
  std::array<bool, 4> Sharpness{};
  std::array<bool, 3> ColorSpace{};
  std::array<bool, 26> ISO{};
  std::array<bool, 41> Av{};
  std::array<bool, 60> Tv{};
  std::array<bool, 32> ExposureCompensation{};
  std::array<bool, 7> PhotoEffect{};
  std::array<bool, 3> Beep{};
};

// What RemoteStart reports.
struct RemoteFuncType {
  bool DoSupportZoom = false;
  bool DoSupportShootingPara = false;
  bool DoSupportViewfinder = false;
  bool ReqViewfinderOffWhenShooting = false;
  bool DoSupportAfLockUnlock = false;
  RemoteReleaseAvailParametersType RemoteParamSupported;  // filled only by probing
};

// RAW development.
struct RAWObjectDevAvailType {
  std::array<bool, 17> WhiteBalance{};  // one per RemoteFormatWBType value
};

// Neither field list in RemoteParamsFile.cpp visits this record, so its layout can change without
// touching the parameters file or the probe cache.
struct RAWObjectDevType {
  RemoteFormatWBType WhiteBalance = RemoteFormatWBType(0);
  int WhiteBalanceKelvin = 0;
};

}  // namespace vx
