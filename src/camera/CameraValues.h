/*
 * Gives the program one vocabulary for camera settings, kept apart from the numbers the SDK uses.
 * On the way to the camera a value passes through its Encode function, and a code that comes back
 * passes through the matching Decode function. The Text and Lookup functions convert in the same
 * way between values and display text. Image quality has its own shape: one 32-bit property holds
 * four settings, so ImageQualityFields carries them together while EncodeImageQuality and
 * DecodeImageQuality pack and split the number. kValueCount gives the bound for walking through an
 * enumeration, so it has to follow any change to the enumerators.
 */
#pragma once

// The camera's settings as small enumerations of our own, with the SDK code
// each value is written as, how a code read from the camera becomes a value,
// and the English display text of each value. Every enumeration is
// byte-sized; value 0 (...NotUsed) means unknown when read and leave
// unchanged when written. The display texts are also the stored form of the
// settings, so they must never change (odd spellings included).

#include <QString>
#include <QtGlobal>
#include <optional>

namespace vx {

// --- Image quality and size ------------------------------------------------

enum RemoteFormatQualityType : quint8 {
  // The enumerators carry no explicit numbers and count up from 0 without a gap. A walk from 1 to
  // kValueCount - 1 depends on that, so a new value must not be given a number that leaves a hole.
  RemoteFormatQualityNotUsed,
  RemoteFormatQualityEconomy,
  RemoteFormatQualityNormal,
  RemoteFormatQualityFine,
  // With the newer protocol, DecodeImageQuality turns a quality code of 0 into this value itself,
  // before DecodeQuality is asked.
  RemoteFormatQualitySuperfine,
  // RAW is a quality here, yet for the main image EncodeImageQuality writes it as a format code
  // plus a fixed quality code and does not go through EncodeQuality.
  RemoteFormatQualityRAW,
};

enum RemoteFormatSizeType : quint8 {
  RemoteFormatSizeNotUsed,
  // The same sizes serve the main image and the JPEG beside a RAW picture.
  RemoteFormatSizeLarge,
  RemoteFormatSizeMedium,
  RemoteFormatSizeSmall,
  // Medium1 to Medium3 are values of their own beside RemoteFormatSizeMedium, so a test for any
  // medium size has to name four values.
  RemoteFormatSizeMedium1,
  RemoteFormatSizeMedium2,
  RemoteFormatSizeMedium3,
};

// --- Shooting mode (property 0x400) ------------------------------------------

enum RemoteFormatShootingModeType : quint8 {
  // Shooting mode and drive mode have display texts but no Lookup function below, so for these two
  // the conversion to text goes one way.
  RemoteFormatShootingModeNotUsed,
  RemoteFormatShootingModeAuto,
  RemoteFormatShootingModeManual,
  RemoteFormatShootingModeFarScene,
  RemoteFormatShootingModeFastShutter,
  RemoteFormatShootingModeSlowShutter,
  RemoteFormatShootingModeNightScene,
  RemoteFormatShootingModeGrayScene,
  RemoteFormatShootingModeSepia,
  RemoteFormatShootingModePortrait,
  RemoteFormatShootingModeSport,
  RemoteFormatShootingModeMacro,
  RemoteFormatShootingModeBW,
  RemoteFormatShootingModePanFocus,
  RemoteFormatShootingModeVivid,
  RemoteFormatShootingModeNeutral,
  RemoteFormatShootingModeProgram,
  RemoteFormatShootingModeTV,
  RemoteFormatShootingModeAV,
  RemoteFormatShootingModeADep,
  RemoteFormatShootingModeMDep,
  RemoteFormatShootingModeBulb,
  // A second manual value, 22, separate from RemoteFormatShootingModeManual, which is 2. A test
  // that is meant to cover both has to name both.
  RemoteFormatShootingModeManual2,
  RemoteFormatShootingModeFlashOff,
  RemoteFormatShootingModeLongShutter,
  RemoteFormatShootingModeSuperMacro,
  RemoteFormatShootingModeFoliage,
  RemoteFormatShootingModeIndoor,
  RemoteFormatShootingModeFireworks,
  RemoteFormatShootingModeBeach,
  RemoteFormatShootingModeUnderwater,
  RemoteFormatShootingModeSnow,
  RemoteFormatShootingModeKidsAndPets,
  RemoteFormatShootingModeNightSnapshot,
  RemoteFormatShootingModeDigitalMacro,
  RemoteFormatShootingModeMyColors,
  RemoteFormatShootingModePhotoInMovie,
  RemoteFormatShootingModeCreativeAuto,
  RemoteFormatShootingModeSceneIntelligentAuto,
  RemoteFormatShootingModeNightPortrait,
  RemoteFormatShootingModeBacklitScenes,
  RemoteFormatShootingModeSCN,
  RemoteFormatShootingModeChildren,
  RemoteFormatShootingModeFood,
  RemoteFormatShootingModeCandlelightPortraits,
};

// --- Drive mode (0x401), metering (0x403), autofocus (0x404) -----------------

enum RemoteFormatDriveModeType : quint8 {
  RemoteFormatDriveModeNotUsed,
  RemoteFormatDriveModeSingleFrame,
  // Plain continuous shooting is separate from the high-speed and low-speed values below, so code
  // that asks about continuous shooting in general has to test three values.
  RemoteFormatDriveModeContinous,
  RemoteFormatDriveModeVideo,
  RemoteFormatDriveModeHighSpeedContinous,
  RemoteFormatDriveModeLowSpeedContinous,
  RemoteFormatDriveMode10SecSelfTimer,
  RemoteFormatDriveMode2SecSelfTimer,
};

enum RemoteFormatMLWeiType : quint8 {
  RemoteFormatMLWeiNotUsed,
  RemoteFormatMLWeiCenterWeighted,
  RemoteFormatMLWeiSpot,
  RemoteFormatMLWeiAveraging,
  RemoteFormatMLWeiEvaluative,
  RemoteFormatMLWeiPartial,
  // Value 6, not to be confused with RemoteFormatMLWeiCenterWeighted, which is value 1. Each has
  // its own place, so swapping the two selects a different metering mode.
  RemoteFormatMLWeiCenterwWeightedAveraging,
};

enum RemoteFormatAFModeType : quint8 {
  RemoteFormatAFModeNotUsed,
  RemoteFormatAFModeOneShot,
  RemoteFormatAFModeAIServo,
  RemoteFormatAFModeAIFocus,
  RemoteFormatAFModeManual,
};

// --- White balance (0x106, live view 0x502), colour space (0x10D) ------------

enum RemoteFormatWBType : quint8 {
  RemoteFormatWBNotUsed,
  RemoteFormatWBAuto,
  RemoteFormatWBDaylight,
  RemoteFormatWBCloudy,
  RemoteFormatWBTungsten,
  // Two fluorescent values exist: this one is 5 and RemoteFormatWBFluorescentLight is 7. They are
  // not aliases, so a switch over white balance needs a case for each.
  RemoteFormatWBFluorscent,
  RemoteFormatWBFlash,
  RemoteFormatWBFluorescentLight,
  RemoteFormatWBCustom,
  RemoteFormatWBCustom1,
  RemoteFormatWBCustom2,
  RemoteFormatWBBW,
  RemoteFormatWBShade,
  // Names the mode only. The colour temperature that goes with it has no place in this enumeration
  // and must be carried separately.
  RemoteFormatWBKelvin,
  RemoteFormatWBPCSet1,
  RemoteFormatWBPCSet2,
  RemoteFormatWBPCSet3,
};

enum RemoteFormatColorSpaceType : quint8 {
  RemoteFormatColorSpaceNotUsed,
  RemoteFormatColorSpaceSRGB,
  RemoteFormatColorSpaceAdobeRGB,
};

// --- ISO speed (0x402) ---------------------------------------------------------

enum RemoteFormatISOType : quint8 {
  RemoteFormatISONotUsed,
  // Auto is 1 and sorts below the numeric speeds, so a comparison such as Value <
  // RemoteFormatISO400 also holds for Auto and for value 0. Exclude both before comparing speeds.
  RemoteFormatISOAuto,
  RemoteFormatISO50,
  RemoteFormatISO64,
  RemoteFormatISO80,
  RemoteFormatISO100,
  RemoteFormatISO125,
  RemoteFormatISO160,
  RemoteFormatISO200,
  RemoteFormatISO250,
  RemoteFormatISO320,
  RemoteFormatISO400,
  RemoteFormatISO500,
  RemoteFormatISO640,
  RemoteFormatISO800,
  RemoteFormatISO1000,
  RemoteFormatISO1250,
  RemoteFormatISO1600,
  RemoteFormatISO2000,
  RemoteFormatISO2500,
  RemoteFormatISO3200,
  // Up to 3200 neighbouring speeds lie a third of a stop apart, and from here on a whole stop.
  // RemoteFormatISO100 is 5 and RemoteFormatISO200 is 8, but RemoteFormatISO3200 is 20 and
  // RemoteFormatISO6400 is 21, so the distance between two values is no measure of exposure across
  // this point.
  RemoteFormatISO6400,
  RemoteFormatISO12800,
  RemoteFormatISO25600,
  RemoteFormatISO51200,
  RemoteFormatISO102400,
};

// --- Exposure compensation (0x407) ---------------------------------------------

enum RemoteFormatExposureCompType : quint8 {
  RemoteFormatExposureCompNotUsed,
  // The list runs from the most added light to the least in thirds of a stop, so a larger value
  // means a darker picture. Value v stands for (16 - v) / 3 stops: RemoteFormatExposureComp100Plus
  // is 13, which gives +1, and RemoteFormatExposureComp100Minus is 19, which gives -1.
  RemoteFormatExposureComp500Plus,
  RemoteFormatExposureComp466Plus,
  RemoteFormatExposureComp433Plus,
  RemoteFormatExposureComp400Plus,
  RemoteFormatExposureComp366Plus,
  RemoteFormatExposureComp333Plus,
  RemoteFormatExposureComp300Plus,
  RemoteFormatExposureComp266Plus,
  RemoteFormatExposureComp233Plus,
  RemoteFormatExposureComp200Plus,
  RemoteFormatExposureComp166Plus,
  RemoteFormatExposureComp133Plus,
  RemoteFormatExposureComp100Plus,
  RemoteFormatExposureComp066Plus,
  RemoteFormatExposureComp033Plus,
  // No compensation is value 16. It must not be mixed up with value 0, which carries no setting at
  // all.
  RemoteFormatExposureComp0,
  RemoteFormatExposureComp033Minus,
  RemoteFormatExposureComp066Minus,
  RemoteFormatExposureComp100Minus,
  RemoteFormatExposureComp133Minus,
  RemoteFormatExposureComp166Minus,
  RemoteFormatExposureComp200Minus,
  RemoteFormatExposureComp233Minus,
  RemoteFormatExposureComp266Minus,
  RemoteFormatExposureComp300Minus,
  RemoteFormatExposureComp333Minus,
  RemoteFormatExposureComp366Minus,
  RemoteFormatExposureComp400Minus,
  RemoteFormatExposureComp433Minus,
  RemoteFormatExposureComp466Minus,
  RemoteFormatExposureComp500Minus,
};

// --- Aperture (0x405) --------------------------------------------------------------

enum RemoteFormatAVType : quint8 {
  RemoteFormatAVNotUsed,
  // The f-number rises with the value, so a larger value means a smaller opening. Three values
  // make one stop: RemoteFormatAV2_0 is 7, RemoteFormatAV2_8 is 10 and RemoteFormatAV4_0 is 13.
  RemoteFormatAV1_0,
  RemoteFormatAV1_1,
  RemoteFormatAV1_2,
  RemoteFormatAV1_4,
  RemoteFormatAV1_6,
  RemoteFormatAV1_8,
  RemoteFormatAV2_0,
  RemoteFormatAV2_2,
  RemoteFormatAV2_5,
  RemoteFormatAV2_8,
  RemoteFormatAV3_2,
  RemoteFormatAV3_5,
  RemoteFormatAV4_0,
  RemoteFormatAV4_5,
  RemoteFormatAV5_0,
  RemoteFormatAV5_6,
  RemoteFormatAV6_3,
  RemoteFormatAV7_1,
  RemoteFormatAV8_0,
  RemoteFormatAV9_0,
  RemoteFormatAV10_0,
  RemoteFormatAV11_0,
  RemoteFormatAV13_0,
  RemoteFormatAV14_0,
  RemoteFormatAV16_0,
  RemoteFormatAV18_0,
  RemoteFormatAV20_0,
  RemoteFormatAV22_0,
  RemoteFormatAV25_0,
  RemoteFormatAV29_0,
  RemoteFormatAV32_0,
  RemoteFormatAV36_0,
  RemoteFormatAV40_0,
  RemoteFormatAV45_0,
  RemoteFormatAV51_0,
  RemoteFormatAV57_0,
  RemoteFormatAV64_0,
  RemoteFormatAV72_0,
  RemoteFormatAV81_0,
  RemoteFormatAV91_0,
};

// --- Shutter speed (0x406) ----------------------------------------------------------

enum RemoteFormatTVType : quint8 {
  RemoteFormatTVNotUsed,
  // Bulb has no fixed duration but sits at 1, ahead of the longest timed exposure. A range check
  // on exposure times has to start at RemoteFormatTV30sec.
  RemoteFormatTVBulb,
  // From here the times get shorter as the value rises, about three values to a stop:
  // RemoteFormatTV1_125 is 38 and RemoteFormatTV1_250 is 41, half the time.
  RemoteFormatTV30sec,
  RemoteFormatTV25sec,
  RemoteFormatTV20sec,
  RemoteFormatTV15sec,
  RemoteFormatTV13sec,
  RemoteFormatTV10sec,
  RemoteFormatTV8sec,
  RemoteFormatTV6sec,
  RemoteFormatTV5sec,
  RemoteFormatTV4sec,
  RemoteFormatTV3sec2,
  RemoteFormatTV2sec5,
  RemoteFormatTV2sec,
  RemoteFormatTV1sec6,
  RemoteFormatTV1sec3,
  RemoteFormatTV1sec,
  RemoteFormatTV0sec8,
  RemoteFormatTV0sec6,
  RemoteFormatTV0sec5,
  RemoteFormatTV0sec4,
  RemoteFormatTV0sec3,
  RemoteFormatTV1_4,
  RemoteFormatTV1_5,
  RemoteFormatTV1_6,
  RemoteFormatTV1_8,
  RemoteFormatTV1_10,
  RemoteFormatTV1_13,
  RemoteFormatTV1_15,
  RemoteFormatTV1_20,
  RemoteFormatTV1_25,
  RemoteFormatTV1_30,
  RemoteFormatTV1_40,
  RemoteFormatTV1_50,
  RemoteFormatTV1_60,
  RemoteFormatTV1_80,
  RemoteFormatTV1_100,
  RemoteFormatTV1_125,
  RemoteFormatTV1_160,
  RemoteFormatTV1_200,
  RemoteFormatTV1_250,
  RemoteFormatTV1_320,
  RemoteFormatTV1_400,
  RemoteFormatTV1_500,
  RemoteFormatTV1_640,
  RemoteFormatTV1_800,
  RemoteFormatTV1_1000,
  RemoteFormatTV1_1250,
  RemoteFormatTV1_1600,
  RemoteFormatTV1_2000,
  RemoteFormatTV1_2500,
  RemoteFormatTV1_3200,
  RemoteFormatTV1_4000,
  RemoteFormatTV1_5000,
  RemoteFormatTV1_6400,
  RemoteFormatTV1_8000,
  RemoteFormatTV1_10000,
  RemoteFormatTV1_12800,
  RemoteFormatTV1_16000,
};

// --- Picture style (0x114) and photo effect (0x10F) --------------------------------

// No value means unknown: every code outside the table reads as Standard.
enum PictureStyleNumberType : quint8 {
  // Value 0 is a real style, so it cannot serve as a sign for leaving the setting alone. A caller
  // that wants the style untouched has to hold back the write itself.
  PictureStyleStandard,
  PictureStylePortrait,
  PictureStyleLandscape,
  PictureStyleNeutral,
  PictureStyleFaithful,
  PictureStyleMonochrome,
  PictureStyleUser1,
  PictureStyleUser2,
  PictureStyleUser3,
  PictureStylePC1,
  PictureStylePC2,
  PictureStylePC3,
  PictureStyleAuto,
};

enum RemoteFormatPhotoEffectType : quint8 {
  RemoteFormatPhotoEffectNotUsed,
  // Off is a setting that can be written and is value 1, whereas value 0 makes no statement about
  // the effect.
  RemoteFormatPhotoEffectOff,
  RemoteFormatPhotoEffectVivid,
  RemoteFormatPhotoEffectNeutral,
  RemoteFormatPhotoEffectLowSharpening,
  RemoteFormatPhotoEffectSepia,
  RemoteFormatPhotoEffectBW,
};

// --- Live-view and command codes (every value is sent, the first included) ---------

// Parameter of the lens drive command 0x103.
enum RemoteViewFinderDriveLensType : quint8 {
  // EncodeViewFinderDriveLens returns a plain code and cannot answer that there is none. A caller
  // that wants no lens command has to refrain from sending one.
  RemoteViewFinderDriveLensNotUsed,
  // Values 1 to 3 go towards near and 4 to 6 towards far, so the direction follows from the range
  // a value lies in.
  RemoteViewFinderDriveLensNear1,
  RemoteViewFinderDriveLensNear2,
  RemoteViewFinderDriveLensNear3,
  RemoteViewFinderDriveLensFar1,
  RemoteViewFinderDriveLensFar2,
  RemoteViewFinderDriveLensFar3,
};

// Live-view autofocus mode, property 0x50E.
enum RemoteViewFinderAFModeType : quint8 {
  RemoteViewFinderAFModeNotUsed,
  // This is also the fallback of DecodeViewFinderAFMode, so a decoded Quick can stand for a code
  // that is not listed.
  RemoteViewFinderAFModeQuick,
  RemoteViewFinderAFModeLive,
  RemoteViewFinderAFModeLiveFace,
  RemoteViewFinderAFModeLiveMulti,
};

// Live-view magnification, property 0x507.
enum RemoteViewFinderZoomType : quint8 {
  // Zero is a real magnification here, the fitted picture. A zero-initialised variable of this
  // type therefore already holds a setting.
  RemoteViewFinderZoomFit,
  RemoteViewFinderZoomx5,
  RemoteViewFinderZoomx10,
};

// Parameter of the shutter button command 4.
enum RemoteShutterButtonType : quint8 {
  // Zero is the released button and a command in its own right, so it must not be filtered out as
  // an empty value.
  RemoteShutterButtonOff,
  RemoteShutterButtonHalfPressed,
  RemoteShutterButtonCompletelyPressed,
  // The last two values repeat the two press depths without autofocus. A test for a half or full
  // press has to consider both variants.
  RemoteShutterButtonHalfPressedNonAF,
  RemoteShutterButtonCompletelyPressedNonAF,
};

// --- Settings the layer never reads or writes on the camera --------------------------

enum RemoteFormatFlashType : quint8 {
  // From here to the beep setting the enumerations have no Encode, Decode, Text or Lookup function
  // in this header; only kValueCount knows them.
  RemoteFormatFlashNotUsed,
  RemoteFormatFlashOff,
  RemoteFormatFlashAuto,
  RemoteFormatFlashOn,
  RemoteFormatFlashRedEye,
  RemoteFormatFlashSlowSync,
  RemoteFormatFlashAutoRedEye,
  RemoteFormatFlashOnRedEye,
};

enum RemoteFormatFlashCompType : quint8 {
  RemoteFormatFlashCompNotUsed,
  // Thirds of a stop again, but over two stops each way. Value v stands for (7 - v) / 3 stops:
  // RemoteFormatFlashComp066Plus is 5, which gives two thirds.
  RemoteFormatFlashComp200Plus,
  RemoteFormatFlashComp166Plus,
  RemoteFormatFlashComp133Plus,
  RemoteFormatFlashComp100Plus,
  RemoteFormatFlashComp066Plus,
  RemoteFormatFlashComp033Plus,
  RemoteFormatFlashComp0,
  RemoteFormatFlashComp033Minus,
  RemoteFormatFlashComp066Minus,
  RemoteFormatFlashComp100Minus,
  RemoteFormatFlashComp133Minus,
  RemoteFormatFlashComp166Minus,
  RemoteFormatFlashComp200Minus,
};

enum RemoteFormatAFDistType : quint8 {
  RemoteFormatAFDistNotUsed,
  RemoteFormatAFDistManual,
  RemoteFormatAFDistAuto,
  // A listed value, 3, that states an unknown distance. It is different from value 0, so both have
  // to be handled where the distance matters.
  RemoteFormatAFDistUnknown,
  RemoteFormatAFDistZFCloseUp,
  RemoteFormatAFDistZFShortestDistance,
  RemoteFormatAFDistZFShortDistance,
  RemoteFormatAFDistZFMediumDistance,
  RemoteFormatAFDistZFFarDistance,
  RemoteFormatAFDistPanFocus,
  RemoteFormatAFDistSuperMacro,
  RemoteFormatAFDistInfinity,
  RemoteFormatAFDistSuperMacroOCM,
};

enum RemoteFormatAFFocusingPointType : quint8 {
  RemoteFormatAFFocusingPointNotUsed,
  RemoteFormatAFFocusingPointOnCenterOnlyManual,
  RemoteFormatAFFocusingPointOnCenterOnlyAuto,
  RemoteFormatAFFocusingPointMultipleManual,
  RemoteFormatAFFocusingPointMultipleAuto,
  RemoteFormatAFFocusingPointMultipleRight,
  RemoteFormatAFFocusingPointMultipleCenter,
  RemoteFormatAFFocusingPointMultipleLeft,
};

enum RemoteFormatAFLightType : quint8 {
  // On is 1 and Off is 2, here and in RemoteFormatBeepType. A bool cannot be cast to either type:
  // false would become the unused value and true would become On.
  RemoteFormatAFLightNotUsed,
  RemoteFormatAFLightOn,
  RemoteFormatAFLightOff,
};

// Used for the record's Contrast, ColorGain and Sharpness.
enum RemoteFormatLevelType : quint8 {
  RemoteFormatLevelNotUsed,
  RemoteFormatLevelLow,
  // The default level is 2, so a record cleared to zero holds the unused value and not the default
  // level.
  RemoteFormatLevelDefault,
  RemoteFormatLevelHigh,
};

enum RemoteFormatBeepType : quint8 {
  RemoteFormatBeepNotUsed,
  RemoteFormatBeepOn,
  RemoteFormatBeepOff,
};

// --- Number of values of each enumeration (value 0 included) ------------------------

template <typename E>
inline constexpr int kValueCount = 0;
// clang-format off
template <> inline constexpr int kValueCount<RemoteFormatQualityType> = 6;
// An enumeration without a line here takes 0 from the general template, so a loop over it runs
// zero times instead of failing to compile. The live-view and shutter button enumerations have no
// line.
template <> inline constexpr int kValueCount<RemoteFormatSizeType> = 7;
// The count is one more than the last value: RemoteFormatShootingModeCandlelightPortraits is 44.
// Valid values are those below the count, and the number has to be raised by hand when an
// enumerator is added.
template <> inline constexpr int kValueCount<RemoteFormatShootingModeType> = 45;
template <> inline constexpr int kValueCount<RemoteFormatDriveModeType> = 8;
template <> inline constexpr int kValueCount<RemoteFormatMLWeiType> = 7;
template <> inline constexpr int kValueCount<RemoteFormatAFModeType> = 5;
template <> inline constexpr int kValueCount<RemoteFormatWBType> = 17;
template <> inline constexpr int kValueCount<RemoteFormatColorSpaceType> = 3;
template <> inline constexpr int kValueCount<RemoteFormatISOType> = 26;
template <> inline constexpr int kValueCount<RemoteFormatExposureCompType> = 32;
template <> inline constexpr int kValueCount<RemoteFormatAVType> = 41;
// Value 0, bulb and 58 timed exposures.
template <> inline constexpr int kValueCount<RemoteFormatTVType> = 60;
// These are 13 usable styles, since 0 is one of them. A loop over the styles has to start at 0,
// while loops over the settings with an unused value start at 1.
template <> inline constexpr int kValueCount<PictureStyleNumberType> = 13;
template <> inline constexpr int kValueCount<RemoteFormatPhotoEffectType> = 7;
template <> inline constexpr int kValueCount<RemoteFormatFlashType> = 8;
template <> inline constexpr int kValueCount<RemoteFormatFlashCompType> = 14;
template <> inline constexpr int kValueCount<RemoteFormatAFDistType> = 13;
template <> inline constexpr int kValueCount<RemoteFormatAFFocusingPointType> = 8;
template <> inline constexpr int kValueCount<RemoteFormatAFLightType> = 3;
template <> inline constexpr int kValueCount<RemoteFormatLevelType> = 4;
template <> inline constexpr int kValueCount<RemoteFormatBeepType> = 3;
// clang-format on

// --- Encoding (value -> SDK code; no code = the value is never written) ------------
// Value 0 and values outside the enumeration have no code.

std::optional<quint32> EncodeQuality(RemoteFormatQualityType Value);
// An empty result is a normal answer, so test it before taking the code. EncodeImageQuality does
// so for size and quality and fills the field with 0xF when there is none.
std::optional<quint32> EncodeSize(RemoteFormatSizeType Value);
std::optional<quint32> EncodeShootingMode(RemoteFormatShootingModeType Value);
std::optional<quint32> EncodeDriveMode(RemoteFormatDriveModeType Value);
std::optional<quint32> EncodeMeteringMode(RemoteFormatMLWeiType Value);
std::optional<quint32> EncodeAFMode(RemoteFormatAFModeType Value);
std::optional<quint32> EncodeWB(RemoteFormatWBType Value);
std::optional<quint32> EncodeColorSpace(RemoteFormatColorSpaceType Value);
std::optional<quint32> EncodeISO(RemoteFormatISOType Value);
std::optional<quint32> EncodeExpComp(RemoteFormatExposureCompType Value);
std::optional<quint32> EncodeAV(RemoteFormatAVType Value);
std::optional<quint32> EncodeTV(RemoteFormatTVType Value);
std::optional<quint32> EncodePhotoEffect(RemoteFormatPhotoEffectType Value);
// A plain number and no optional, so the result gives a caller no reason to skip the write.
quint32 EncodePictureStyle(PictureStyleNumberType Value);  // unknown values: Standard's code

// --- Decoding (SDK code -> value; codes outside the table give 0) ------------------

RemoteFormatQualityType DecodeQuality(quint32 Code);
// Expects the bare size code. DecodeImageQuality shifts and masks the four bits out of the
// property first, so the whole property value must not be passed here.
RemoteFormatSizeType DecodeSize(quint32 Code);
// Codes that differ only above the low byte decode alike, for example 0x0103 and 0x0003.
RemoteFormatShootingModeType DecodeShootingMode(quint32 Code);  // low byte
RemoteFormatDriveModeType DecodeDriveMode(quint32 Code);
RemoteFormatMLWeiType DecodeMeteringMode(quint32 Code);
RemoteFormatAFModeType DecodeAFMode(quint32 Code);
RemoteFormatWBType DecodeWB(quint32 Code);  // low byte
RemoteFormatColorSpaceType DecodeColorSpace(quint32 Code);
RemoteFormatISOType DecodeISO(quint32 Code);
RemoteFormatExposureCompType DecodeExpComp(quint32 Code);
// A code between two listed ones takes the lower entry, so decoding and then encoding can give a
// different code from the one that was read. Keep the raw code where it must be preserved.
RemoteFormatAVType DecodeAV(quint32 Code);                // low 16 bits, next lower listed value
RemoteFormatTVType DecodeTV(quint32 Code);                // low 16 bits, next lower listed value
// Since an unlisted code becomes Standard, writing the decoded style back would replace a style
// this table does not know.
PictureStyleNumberType DecodePictureStyle(quint32 Code);  // low byte, else Standard
RemoteFormatPhotoEffectType DecodePhotoEffect(quint32 Code);      // low byte
RemoteViewFinderAFModeType DecodeViewFinderAFMode(quint32 Code);  // low byte, else Quick

// --- Live-view and command codes ------------------------------------------------------

quint32 EncodeViewFinderDriveLens(RemoteViewFinderDriveLensType Value);
// The functions of this group return plain numbers, because zero is an ordinary value for these
// types and has to reach the camera like the others.
quint32 EncodeViewFinderAFMode(RemoteViewFinderAFModeType Value);
quint32 EncodeViewFinderZoom(RemoteViewFinderZoomType Value);
quint32 EncodeShutterButton(RemoteShutterButtonType Value);

// --- Image quality property (0x100) ---------------------------------------------------

// The four fields of the image quality property; the ...Pic2RAW fields
// describe the JPEG that accompanies a RAW picture.
struct ImageQualityFields {
  // RAW in this field switches EncodeImageQuality to the RAW layout. Only then do the two Pic2RAW
  // fields take part in the result.
  RemoteFormatQualityType CompQuality = RemoteFormatQualityNotUsed;
  // When this field and ImageSizePic2RAW are both unused, the RAW picture is written without a
  // JPEG. If just one is set, a JPEG is still announced and the other field is filled with 0xF.
  RemoteFormatQualityType CompQualityPic2RAW = RemoteFormatQualityNotUsed;
  // Not written when CompQuality is RAW: the size bits of the main image then stay 0.
  RemoteFormatSizeType ImageSize = RemoteFormatSizeNotUsed;
  RemoteFormatSizeType ImageSizePic2RAW = RemoteFormatSizeNotUsed;
  // Compares the four fields one by one, so unequal records can still encode to the same number,
  // such as two JPEG settings that differ only in the Pic2RAW fields.
  friend bool operator==(const ImageQualityFields&, const ImageQualityFields&) = default;
};

// NewerProtocol selects the RAW format code and the filling of the low 16 bits. It has to describe
// the camera in use, and the same choice belongs in DecodeImageQuality, where it changes the
// meaning of quality code 0.
quint32 EncodeImageQuality(RemoteFormatQualityType CompQuality,
                           RemoteFormatQualityType CompQualityPic2RAW,
                           RemoteFormatSizeType ImageSize, RemoteFormatSizeType ImageSizePic2RAW,
                           bool NewerProtocol);
quint32 EncodeImageQuality(const ImageQualityFields& Fields, bool NewerProtocol);
// Does not restore every record that was encoded, because fields that the chosen layout leaves out
// are not in the number.
ImageQualityFields DecodeImageQuality(quint32 PropertyValue, bool NewerProtocol);

// --- Display texts (value -> text; value 0 and unknown values give "-") --------------

QString QualityText(RemoteFormatQualityType Value);
// The "-" of an unused value finds no match in the lookups, which then give 0, so an unused value
// survives the trip through text.
QString SizeText(RemoteFormatSizeType Value);
QString ShootingModeText(RemoteFormatShootingModeType Value);
QString DriveModeText(RemoteFormatDriveModeType Value);
QString MeteringModeText(RemoteFormatMLWeiType Value);
QString AFModeText(RemoteFormatAFModeType Value);
QString WBText(RemoteFormatWBType Value);
QString ColorSpaceText(RemoteFormatColorSpaceType Value);
QString ISOText(RemoteFormatISOType Value);
QString ExpCompText(RemoteFormatExposureCompType Value);
QString AVText(RemoteFormatAVType Value);
QString TVText(RemoteFormatTVType Value);

// --- Text lookups (text -> value) -------------------------------------------------------
// An empty text gives 0; otherwise the first value from 1 up whose text
// equals the text without regard to case; no match gives 0. "-" never matches.

RemoteFormatQualityType LookupQuality(const QString& Text);
// The search takes the first match, so two texts of one enumeration must differ in more than
// letter case; otherwise the later value could not be reached.
RemoteFormatSizeType LookupSize(const QString& Text);
RemoteFormatMLWeiType LookupMeteringMode(const QString& Text);
RemoteFormatAFModeType LookupAFMode(const QString& Text);
RemoteFormatWBType LookupWB(const QString& Text);
RemoteFormatColorSpaceType LookupColorSpace(const QString& Text);
RemoteFormatISOType LookupISO(const QString& Text);
RemoteFormatExposureCompType LookupExpComp(const QString& Text);
RemoteFormatAVType LookupAV(const QString& Text);
// An unknown text and an empty one both give 0. A caller that has to tell a mistyped entry from a
// blank one must look at the text itself.
RemoteFormatTVType LookupTV(const QString& Text);

}  // namespace vx
