// The camera value tables: every value's code, its decoding back, its display
// text and the text lookup, plus the odd cases of the decoding rules.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "camera/CameraValues.h"

namespace vx {
namespace {

// Each setting is checked through one shared routine. A test passes checkTable the setting's
// functions and one row per enum value; every row is then encoded, decoded, shown as text and
// looked up again, and values outside the table must give no code and a dash. checkUnknownCodes
// covers the opposite direction with codes that no row lists. A row without a code says that the
// value exists for display but cannot be sent as a code.
template <typename E>
struct Row {
  E value;
  std::optional<quint32> code;
  const char* text;
};

// Bundles the functions of one setting so that checkTable can run the same checks for each enum.
// The shared type E makes the compiler reject a set that mixes two enums.
template <typename E>
struct Setting {
  std::optional<quint32> (*encode)(E);
  E (*decode)(quint32);
  QString (*text)(E);
  E (*lookup)(const QString&);  // null where the setting has no lookup
};

// Checks a complete table: rows for values 1 to the last, in order.
template <typename E>
void checkTable(const Setting<E>& s, const std::vector<Row<E>>& rows) {
  // Value 0 means not used and has no row, hence the count minus 1. A new enum value without a row
  // fails here. The assertion returns from checkTable alone, so later checks in the calling test
  // still run.
  ASSERT_EQ(int(rows.size()), kValueCount<E> - 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row<E>& row = rows[i];
    // Adds the value and its text to each failure below, as all tables report from these same
    // lines.
    SCOPED_TRACE(testing::Message() << "value " << int(row.value) << " " << row.text);
    // Row 0 must hold value 1, and so on. Together with the size check this proves that no value
    // is missing or listed twice.
    EXPECT_EQ(int(row.value), int(i + 1));
    // Both sides are optionals, so a row with no code passes when the encoder returns nullopt, and
    // a code of 0 is not mistaken for a missing one.
    EXPECT_EQ(s.encode(row.value), row.code);
    // A value without a code has nothing to decode, and dereferencing the empty optional would be
    // undefined.
    if (row.code) {
      EXPECT_EQ(s.decode(*row.code), row.value);
    }
    EXPECT_EQ(s.text(row.value), QString::fromLatin1(row.text));
    // Settings without a lookup pass a null pointer here, and calling it would crash.
    if (s.lookup) {
      EXPECT_EQ(s.lookup(QString::fromLatin1(row.text)), row.value);
      // Upper and lower case forms must find the same value, so two texts of one setting may not
      // differ by case alone.
      EXPECT_EQ(s.lookup(QString::fromLatin1(row.text).toUpper()), row.value);
      EXPECT_EQ(s.lookup(QString::fromLatin1(row.text).toLower()), row.value);
    }
  }
  // Both ends are tested: 0 lies before the first row and kValueCount is one past the last, so a
  // table access has to be range checked on both sides.
  EXPECT_EQ(s.encode(E(0)), std::nullopt);
  EXPECT_EQ(s.encode(E(kValueCount<E>)), std::nullopt);
  EXPECT_EQ(s.text(E(0)), QStringLiteral("-"));
  EXPECT_EQ(s.text(E(kValueCount<E>)), QStringLiteral("-"));
  EXPECT_EQ(s.text(E(255)), QStringLiteral("-"));
  if (s.lookup) {
    // A null string, the dash and an unknown text all give value 0. The dash matters because it is
    // what the text function shows for value 0 and for values out of range.
    EXPECT_EQ(s.lookup(QString()), E(0));
    EXPECT_EQ(s.lookup(QStringLiteral("-")), E(0));
    EXPECT_EQ(s.lookup(QStringLiteral("no such value")), E(0));
  }
}

// An unknown code must give value 0. E is deduced from the decoder, so calls need no template
// argument. The failing code is printed in hex to match the lists in the tests.
template <typename E>
void checkUnknownCodes(E (*decode)(quint32), std::initializer_list<quint32> codes) {
  for (quint32 code : codes) EXPECT_EQ(decode(code), E(0)) << "code 0x" << std::hex << code;
}

// Short form for the code column: this value has no code in either direction.
constexpr std::nullopt_t none = std::nullopt;

TEST(CameraValuesTables, ImageQualityAndSize) {
  // The enum is named in the call because it cannot be deduced from a braced list. The code order
  // differs from the enum order here: super fine is 5 and RAW is 4.
  checkTable<RemoteFormatQualityType>({EncodeQuality, DecodeQuality, QualityText, LookupQuality},
                                      {{RemoteFormatQualityEconomy, none, "Economy"},
                                       {RemoteFormatQualityNormal, 0x2, "Normal"},
                                       {RemoteFormatQualityFine, 0x3, "Fine"},
                                       {RemoteFormatQualitySuperfine, 0x5, "Super Fine"},
                                       {RemoteFormatQualityRAW, 0x4, "RAW"}});
  // Large has code 0, so a 0 from the encoder is a valid result. Medium3 has none.
  checkTable<RemoteFormatSizeType>({EncodeSize, DecodeSize, SizeText, LookupSize},
                                   {{RemoteFormatSizeLarge, 0x0, "Large"},
                                    {RemoteFormatSizeMedium, 0x1, "Medium"},
                                    {RemoteFormatSizeSmall, 0x2, "Small"},
                                    {RemoteFormatSizeMedium1, 0x5, "Medium1"},
                                    {RemoteFormatSizeMedium2, 0x6, "Medium2"},
                                    {RemoteFormatSizeMedium3, none, "Medium3"}});
  // The lookup compares whole texts: without its space the text is unknown.
  EXPECT_EQ(LookupQuality(QStringLiteral("Superfine")), RemoteFormatQualityNotUsed);
  // The text is not trimmed before the comparison.
  EXPECT_EQ(LookupQuality(QStringLiteral(" Fine")), RemoteFormatQualityNotUsed);
  // 0x102 has the code for normal in its low byte but is still unknown, so this decoder compares
  // the whole number. Code 0 is unknown here too, although the full image quality property reads
  // it as super fine on newer cameras.
  checkUnknownCodes(DecodeQuality, {0x0, 0x1, 0x6, 0xF, 0x102});
  // 0x100 would be large if the upper bits were dropped.
  checkUnknownCodes(DecodeSize, {0x3, 0x4, 0x7, 0xF, 0x100});
}

// More than half of these modes have no code, and the codes that exist are not in enum order.
// There is no lookup for this setting, so the text checks run in one direction.
TEST(CameraValuesTables, ShootingMode) {
  checkTable<RemoteFormatShootingModeType>(
      {EncodeShootingMode, DecodeShootingMode, ShootingModeText, nullptr},
      {{RemoteFormatShootingModeAuto, 0x9, "Auto"},
       {RemoteFormatShootingModeManual, 0x3, "Manual mode"},
       {RemoteFormatShootingModeFarScene, 0xD, "Far Scene"},
       {RemoteFormatShootingModeFastShutter, 0xB, "Fast Shutter"},
       {RemoteFormatShootingModeSlowShutter, none, "Slow Shutter"},
       {RemoteFormatShootingModeNightScene, 0x17, "Night Scene"},
       {RemoteFormatShootingModeGrayScene, none, "Gray Scene"},
       {RemoteFormatShootingModeSepia, none, "Sepia"},
       {RemoteFormatShootingModePortrait, 0xC, "Portrait"},
       {RemoteFormatShootingModeSport, none, "Sport"},
       {RemoteFormatShootingModeMacro, 0xE, "Macro"},
       {RemoteFormatShootingModeBW, none, "Black and White"},
       {RemoteFormatShootingModePanFocus, none, "Pan Focus"},
       {RemoteFormatShootingModeVivid, none, "Vivid"},
       {RemoteFormatShootingModeNeutral, none, "Neutral"},
       {RemoteFormatShootingModeProgram, 0x0, "Program"},
       {RemoteFormatShootingModeTV, 0x1, "TV"},
       {RemoteFormatShootingModeAV, 0x2, "AV"},
       {RemoteFormatShootingModeADep, 0x5, "ADep"},
       {RemoteFormatShootingModeMDep, 0x6, "MDep"},
       {RemoteFormatShootingModeBulb, 0x4, "Bulb"},
       {RemoteFormatShootingModeManual2, none, "Manual2"},
       {RemoteFormatShootingModeFlashOff, 0xF, "Flash Off"},
       {RemoteFormatShootingModeLongShutter, none, "Long Shutter"},
       {RemoteFormatShootingModeSuperMacro, none, "Super Macro"},
       {RemoteFormatShootingModeFoliage, none, "Foliage"},
       {RemoteFormatShootingModeIndoor, none, "Indoor"},
       {RemoteFormatShootingModeFireworks, none, "Fireworks"},
       {RemoteFormatShootingModeBeach, none, "Beach"},
       {RemoteFormatShootingModeUnderwater, none, "Underwater"},
       {RemoteFormatShootingModeSnow, none, "Snow"},
       {RemoteFormatShootingModeKidsAndPets, none, "Kids and pets"},
       {RemoteFormatShootingModeNightSnapshot, none, "Night snapshot"},
       {RemoteFormatShootingModeDigitalMacro, none, "Ditigal macro"},
       {RemoteFormatShootingModeMyColors, none, "My colors"},
       {RemoteFormatShootingModePhotoInMovie, 0x15, "Photo in movie"},
       {RemoteFormatShootingModeCreativeAuto, 0x13, "Creative Auto"},
       {RemoteFormatShootingModeSceneIntelligentAuto, 0x16, "Scene Intelligent Auto"},
       {RemoteFormatShootingModeNightPortrait, 0xA, "Night Portrait"},
       {RemoteFormatShootingModeBacklitScenes, 0x18, "Backlit Scenes"},
       {RemoteFormatShootingModeSCN, 0x19, "SCN"},
       {RemoteFormatShootingModeChildren, 0x1A, "Children"},
       {RemoteFormatShootingModeFood, 0x1B, "Food"},
       {RemoteFormatShootingModeCandlelightPortraits, 0x1C, "Candlelight Portraits"}});
  // These are gaps between the listed codes, then 0x1D just past the last one. 0x1FF stays unknown
  // after its upper bits are dropped, since 0xFF is not listed.
  checkUnknownCodes(DecodeShootingMode, {0x7, 0x8, 0x10, 0x14, 0x1D, 0xFF, 0x1FF});
  // Only the low byte counts.
  EXPECT_EQ(DecodeShootingMode(0x109), RemoteFormatShootingModeAuto);
  // The low byte is 0x03, the code for manual, whatever the upper 24 bits hold.
  EXPECT_EQ(DecodeShootingMode(0xABCD0003), RemoteFormatShootingModeManual);
}

// Drive mode has no lookup, while metering and autofocus have one. In metering, "Center-weighted"
// is also the start of "Center-weighted averaging", so a lookup by prefix could return the wrong
// one of the two.
TEST(CameraValuesTables, DriveMeteringAndAutofocus) {
  checkTable<RemoteFormatDriveModeType>(
      {EncodeDriveMode, DecodeDriveMode, DriveModeText, nullptr},
      {{RemoteFormatDriveModeSingleFrame, 0x0, "Single frame"},
       {RemoteFormatDriveModeContinous, 0x1, "Continous"},
       {RemoteFormatDriveModeVideo, 0x2, "Video"},
       {RemoteFormatDriveModeHighSpeedContinous, 0x4, "High speed continous"},
       {RemoteFormatDriveModeLowSpeedContinous, 0x5, "Low speed continous"},
       {RemoteFormatDriveMode10SecSelfTimer, 0x10, "10 sec self timer"},
       {RemoteFormatDriveMode2SecSelfTimer, 0x11, "2 sec self timer"}});
  checkTable<RemoteFormatMLWeiType>(
      {EncodeMeteringMode, DecodeMeteringMode, MeteringModeText, LookupMeteringMode},
      {{RemoteFormatMLWeiCenterWeighted, none, "Center-weighted"},
       {RemoteFormatMLWeiSpot, 0x1, "Spot"},
       {RemoteFormatMLWeiAveraging, none, "Averaging"},
       {RemoteFormatMLWeiEvaluative, 0x3, "Evaluative"},
       {RemoteFormatMLWeiPartial, 0x4, "Partial"},
       {RemoteFormatMLWeiCenterwWeightedAveraging, 0x5, "Center-weighted averaging"}});
  checkTable<RemoteFormatAFModeType>({EncodeAFMode, DecodeAFMode, AFModeText, LookupAFMode},
                                     {{RemoteFormatAFModeOneShot, 0x0, "One-shot AF"},
                                      {RemoteFormatAFModeAIServo, 0x1, "AI Servo AF"},
                                      {RemoteFormatAFModeAIFocus, 0x2, "AI Focus AF"},
                                      {RemoteFormatAFModeManual, 0x3, "Manual focus"}});
  // The codes have holes at 3 and between 5 and 0x10. 0x100 shows that the upper bits are not
  // dropped: its low byte 0 would be single frame.
  checkUnknownCodes(DecodeDriveMode, {0x3, 0x6, 0xF, 0x12, 0x100});
  // Metering has no code 0, so a zero from the camera reads as not used. 0x101 is not reduced to
  // 1, spot.
  checkUnknownCodes(DecodeMeteringMode, {0x0, 0x2, 0x6, 0x101});
  // 0x100 is not reduced to 0, which would be one-shot.
  checkUnknownCodes(DecodeAFMode, {0x4, 0xFF, 0x100});
}

// The custom balances and BW have texts and can be looked up, yet have no code. A caller that goes
// from text to value to code must therefore expect nullopt at the last step.
TEST(CameraValuesTables, WhiteBalanceAndColorSpace) {
  checkTable<RemoteFormatWBType>({EncodeWB, DecodeWB, WBText, LookupWB},
                                 {{RemoteFormatWBAuto, 0x0, "Auto"},
                                  {RemoteFormatWBDaylight, 0x1, "Daylight"},
                                  {RemoteFormatWBCloudy, 0x2, "Cloudy"},
                                  {RemoteFormatWBTungsten, 0x3, "Tungsten"},
                                  {RemoteFormatWBFluorscent, 0x4, "Fluorscent"},
                                  {RemoteFormatWBFlash, 0x5, "Flash"},
                                  {RemoteFormatWBFluorescentLight, 0x6, "Fluorescent light"},
                                  {RemoteFormatWBCustom, none, "Custom"},
                                  {RemoteFormatWBCustom1, none, "Custom1"},
                                  {RemoteFormatWBCustom2, none, "Custom2"},
                                  {RemoteFormatWBBW, none, "BW"},
                                  {RemoteFormatWBShade, 0x8, "Shade"},
                                  {RemoteFormatWBKelvin, 0x9, "Kelvin"},
                                  {RemoteFormatWBPCSet1, 0xA, "PCSet1"},
                                  {RemoteFormatWBPCSet2, 0xB, "PCSet2"},
                                  {RemoteFormatWBPCSet3, 0xC, "PCSet3"}});
  checkTable<RemoteFormatColorSpaceType>(
      {EncodeColorSpace, DecodeColorSpace, ColorSpaceText, LookupColorSpace},
      {{RemoteFormatColorSpaceSRGB, 0x1, "sRGB"},
       {RemoteFormatColorSpaceAdobeRGB, 0x2, "AdobeRGB"}});
  // Code 7 (a custom balance) has no value; the low byte decides.
  checkUnknownCodes(DecodeWB, {0x7, 0xD, 0xFF, 0x107});
  // Dropping the upper bits leaves 0x09, Kelvin; in the next check it leaves 0x00, which is auto
  // and not an unknown code.
  EXPECT_EQ(DecodeWB(0x0109), RemoteFormatWBKelvin);
  EXPECT_EQ(DecodeWB(0xFFFFFF00), RemoteFormatWBAuto);
  // Color space compares the whole code, unlike white balance: 0x101 is not taken for sRGB.
  checkUnknownCodes(DecodeColorSpace, {0x0, 0x3, 0xFF, 0x101});
}

// Each doubling of the speed adds 8 to the code, with thirds at +3 and +5: 100 is 0x48, 125 is
// 0x4B, 160 is 0x4D and 200 is 0x50. Above 3200 the table holds full stops only, so 0x73 and 0x75
// fit the pattern but are unknown. 0x148 is not reduced to 0x48.
TEST(CameraValuesTables, IsoSpeed) {
  checkTable<RemoteFormatISOType>(
      {EncodeISO, DecodeISO, ISOText, LookupISO},
      {{RemoteFormatISOAuto, 0x00, "Auto"},    {RemoteFormatISO50, 0x40, "50"},
       {RemoteFormatISO64, 0x43, "64"},        {RemoteFormatISO80, 0x45, "80"},
       {RemoteFormatISO100, 0x48, "100"},      {RemoteFormatISO125, 0x4B, "125"},
       {RemoteFormatISO160, 0x4D, "160"},      {RemoteFormatISO200, 0x50, "200"},
       {RemoteFormatISO250, 0x53, "250"},      {RemoteFormatISO320, 0x55, "320"},
       {RemoteFormatISO400, 0x58, "400"},      {RemoteFormatISO500, 0x5B, "500"},
       {RemoteFormatISO640, 0x5D, "640"},      {RemoteFormatISO800, 0x60, "800"},
       {RemoteFormatISO1000, 0x63, "1000"},    {RemoteFormatISO1250, 0x65, "1250"},
       {RemoteFormatISO1600, 0x68, "1600"},    {RemoteFormatISO2000, 0x6B, "2000"},
       {RemoteFormatISO2500, 0x6D, "2500"},    {RemoteFormatISO3200, 0x70, "3200"},
       {RemoteFormatISO6400, 0x78, "6400"},    {RemoteFormatISO12800, 0x80, "12800"},
       {RemoteFormatISO25600, 0x88, "25600"},  {RemoteFormatISO51200, 0x90, "51200"},
       {RemoteFormatISO102400, 0x98, "102400"}});
  // Only listed codes decode: no rounding to a neighbour.
  checkUnknownCodes(DecodeISO, {0x01, 0x3F, 0x41, 0x71, 0x73, 0x75, 0x99, 0xA0, 0x148});
}

// The code counts eighths of a stop in one signed byte, with thirds rounded to 3 and 5: +1.66 is 8
// + 5 = 0x0D, and -1.66 is 256 - 13 = 0xF3. The enum runs from +5.00 down to -5.00 with zero in
// the middle, which the mirror check at the end depends on. Positive texts carry their sign, zero
// does not.
TEST(CameraValuesTables, ExposureCompensation) {
  checkTable<RemoteFormatExposureCompType>(
      {EncodeExpComp, DecodeExpComp, ExpCompText, LookupExpComp},
      {{RemoteFormatExposureComp500Plus, 0x28, "+5.00"},
       {RemoteFormatExposureComp466Plus, 0x25, "+4.66"},
       {RemoteFormatExposureComp433Plus, 0x23, "+4.33"},
       {RemoteFormatExposureComp400Plus, 0x20, "+4.00"},
       {RemoteFormatExposureComp366Plus, 0x1D, "+3.66"},
       {RemoteFormatExposureComp333Plus, 0x1B, "+3.33"},
       {RemoteFormatExposureComp300Plus, 0x18, "+3.00"},
       {RemoteFormatExposureComp266Plus, 0x15, "+2.66"},
       {RemoteFormatExposureComp233Plus, 0x13, "+2.33"},
       {RemoteFormatExposureComp200Plus, 0x10, "+2.00"},
       {RemoteFormatExposureComp166Plus, 0xD, "+1.66"},
       {RemoteFormatExposureComp133Plus, 0xB, "+1.33"},
       {RemoteFormatExposureComp100Plus, 0x8, "+1.00"},
       {RemoteFormatExposureComp066Plus, 0x5, "+0.66"},
       {RemoteFormatExposureComp033Plus, 0x3, "+0.33"},
       {RemoteFormatExposureComp0, 0x0, "0"},
       {RemoteFormatExposureComp033Minus, 0xFD, "-0.33"},
       {RemoteFormatExposureComp066Minus, 0xFB, "-0.66"},
       {RemoteFormatExposureComp100Minus, 0xF8, "-1.00"},
       {RemoteFormatExposureComp133Minus, 0xF5, "-1.33"},
       {RemoteFormatExposureComp166Minus, 0xF3, "-1.66"},
       {RemoteFormatExposureComp200Minus, 0xF0, "-2.00"},
       {RemoteFormatExposureComp233Minus, 0xED, "-2.33"},
       {RemoteFormatExposureComp266Minus, 0xEB, "-2.66"},
       {RemoteFormatExposureComp300Minus, 0xE8, "-3.00"},
       {RemoteFormatExposureComp333Minus, 0xE5, "-3.33"},
       {RemoteFormatExposureComp366Minus, 0xE3, "-3.66"},
       {RemoteFormatExposureComp400Minus, 0xE0, "-4.00"},
       {RemoteFormatExposureComp433Minus, 0xDD, "-4.33"},
       {RemoteFormatExposureComp466Minus, 0xDB, "-4.66"},
       {RemoteFormatExposureComp500Minus, 0xD8, "-5.00"}});
  // Codes between the thirds, and beyond five stops, are unknown.
  checkUnknownCodes(DecodeExpComp, {0x01, 0x02, 0x04, 0x29, 0x30, 0xFF, 0xFE, 0xD7, 0x80});
  // Each minus value is 256 minus the code of the same plus amount.
  for (int plus = RemoteFormatExposureComp500Plus; plus <= RemoteFormatExposureComp033Plus;
       ++plus) {
    // Mirrors the value around zero, which is value 16: +5.00 is 1 and gives 32 - 1 = 31, which is
    // -5.00; +0.33 is 15 and gives 17, which is -0.33.
    const auto minus = RemoteFormatExposureCompType(2 * RemoteFormatExposureComp0 - plus);
    // For +5.00 this is 256 - 0x28 = 0xD8. Zero is left out of the loop because its code is 0, not
    // 256. Both optionals are dereferenced, so each of these values must have a code.
    EXPECT_EQ(*EncodeExpComp(minus), 256 - *EncodeExpComp(RemoteFormatExposureCompType(plus)));
  }
}

}  // namespace
}  // namespace vx
