/*
 * Translates camera settings between three forms: the enumeration value, the numeric code the
 * camera uses, and the text shown to users. Most settings rest on one table whose row number is
 * the enumeration value, so encoding and texts index it while decoding and lookups search it.
 * Aperture and shutter speed compute their codes from a thirds-of-a-stop rule instead, and
 * decoding rounds down to the nearest listed value. Tables and enumerations must therefore keep
 * the same order. The data is constant and the functions hold no state, so calls can come in any
 * order.
 */
#include "camera/CameraValues.h"

#include <QLatin1StringView>
#include <array>
#include <cstddef>

namespace vx {

namespace {

// Marks a value the camera has no code for. It cannot be 0, which is a real code in several
// tables, and as a negative 64-bit number it differs from every 32-bit code.
constexpr qint64 kNoCode = -1;

// One row per value, indexed by the value; row 0 is the value NotUsed.
struct Entry {
  // Wider than the camera's 32 bits so that kNoCode fits beside the full code range.
  qint64 code;
  // Null throughout kPhotoEffect, which no text or lookup function uses.
  const char* text;
};

template <std::size_t N>
using Table = std::array<Entry, N>;

// Gives the code in the value's row, or nothing for NotUsed, values outside the table and rows
// without a code. The range tests come first, so the row is read only when it exists. For ISO,
// value 5 is the row "100" and gives 0x48; for quality, value 1 is "Economy" and gives nothing.
template <std::size_t N>
std::optional<quint32> encodeBy(const Table<N>& table, int value) {
  const auto index = static_cast<std::size_t>(value);
  if (value <= 0 || index >= N || table[index].code == kNoCode) return std::nullopt;
  return quint32(table[index].code);
}

// Searches for the row with this exact code and returns its number as the enumeration value. An
// unknown code becomes 0, NotUsed: ISO code 0x48 gives 5, while 0x49 gives 0. The search starts at
// row 1 because row 0 is that fallback.
template <typename E, std::size_t N>
E decodeBy(const Table<N>& table, quint32 code) {
  for (std::size_t i = 1; i < N; ++i) {
    if (table[i].code == qint64(code)) return E(i);
  }
  return E(0);
}

// Text for tables that hold texts only. NotUsed and values outside the table show as "-", so a
// caller can display any value without checking it.
template <std::size_t N>
QString textBy(const std::array<const char*, N>& texts, int value) {
  if (value <= 0 || value >= int(N)) return QStringLiteral("-");
  return QString::fromLatin1(texts[static_cast<std::size_t>(value)]);
}

template <std::size_t N>
QString textBy(const Table<N>& table, int value) {
  if (value <= 0 || value >= int(N)) return QStringLiteral("-");
  return QString::fromLatin1(table[static_cast<std::size_t>(value)].text);
}

// Case is ignored, but the whole text must match: "auto" finds "Auto", while "Auto " with a
// trailing blank does not.
bool sameText(const QString& text, const char* tableText) {
  return QString::compare(text, QLatin1StringView(tableText), Qt::CaseInsensitive) == 0;
}

// The reverse of textBy. Text that is not in the table gives 0, and so does "-", because row 0 is
// skipped; a value shown as "-" thus reads back as NotUsed.
template <typename E, std::size_t N>
E lookupBy(const std::array<const char*, N>& texts, const QString& text) {
  if (text.isEmpty()) return E(0);
  for (std::size_t i = 1; i < N; ++i) {
    if (sameText(text, texts[i])) return E(i);
  }
  return E(0);
}

// Rows without a code are found as well: "Economy" gives value 1, which EncodeQuality then answers
// with nothing.
template <typename E, std::size_t N>
E lookupBy(const Table<N>& table, const QString& text) {
  if (text.isEmpty()) return E(0);
  for (std::size_t i = 1; i < N; ++i) {
    if (sameText(text, table[i].text)) return E(i);
  }
  return E(0);
}

// --- Tables with a code column ---------------------------------------------------

constexpr Table<6> kQuality{{
    {kNoCode, "-"},
    {kNoCode, "Economy"},
    {0x2, "Normal"},
    {0x3, "Fine"},
    {0x5, "Super Fine"},
    {0x4, "RAW"},
}};

// Code 0x0 is "Large", a real size, so a zero from the camera must not be taken for "no value".
constexpr Table<7> kSize{{
    {kNoCode, "-"},
    {0x0, "Large"},
    {0x1, "Medium"},
    {0x2, "Small"},
    {0x5, "Medium1"},
    {0x6, "Medium2"},
    {kNoCode, "Medium3"},
}};

// The row position is the enumeration value, so rows without a code must stay: removing one would
// shift all later modes.
constexpr Table<45> kShootingMode{{
    {kNoCode, "-"},
    {0x9, "Auto"},
    {0x3, "Manual mode"},
    {0xD, "Far Scene"},
    {0xB, "Fast Shutter"},
    {kNoCode, "Slow Shutter"},
    {0x17, "Night Scene"},
    {kNoCode, "Gray Scene"},
    {kNoCode, "Sepia"},
    {0xC, "Portrait"},
    {kNoCode, "Sport"},
    {0xE, "Macro"},
    {kNoCode, "Black and White"},
    {kNoCode, "Pan Focus"},
    {kNoCode, "Vivid"},
    {kNoCode, "Neutral"},
    {0x0, "Program"},
    {0x1, "TV"},
    {0x2, "AV"},
    {0x5, "ADep"},
    {0x6, "MDep"},
    {0x4, "Bulb"},
    {kNoCode, "Manual2"},
    {0xF, "Flash Off"},
    {kNoCode, "Long Shutter"},
    {kNoCode, "Super Macro"},
    {kNoCode, "Foliage"},
    {kNoCode, "Indoor"},
    {kNoCode, "Fireworks"},
    {kNoCode, "Beach"},
    {kNoCode, "Underwater"},
    {kNoCode, "Snow"},
    {kNoCode, "Kids and pets"},
    {kNoCode, "Night snapshot"},
    {kNoCode, "Ditigal macro"},
    {kNoCode, "My colors"},
    {0x15, "Photo in movie"},
    {0x13, "Creative Auto"},
    {0x16, "Scene Intelligent Auto"},
    {0xA, "Night Portrait"},
    {0x18, "Backlit Scenes"},
    {0x19, "SCN"},
    {0x1A, "Children"},
    {0x1B, "Food"},
    {0x1C, "Candlelight Portraits"},
}};

constexpr Table<8> kDriveMode{{
    {kNoCode, "-"},
    {0x0, "Single frame"},
    {0x1, "Continous"},
    {0x2, "Video"},
    {0x4, "High speed continous"},
    {0x5, "Low speed continous"},
    {0x10, "10 sec self timer"},
    {0x11, "2 sec self timer"},
}};

// "Center-weighted" and "Center-weighted averaging" are separate rows, which lookups keep apart
// because they compare whole texts.
constexpr Table<7> kMeteringMode{{
    {kNoCode, "-"},
    {kNoCode, "Center-weighted"},
    {0x1, "Spot"},
    {kNoCode, "Averaging"},
    {0x3, "Evaluative"},
    {0x4, "Partial"},
    {0x5, "Center-weighted averaging"},
}};

constexpr Table<5> kAFMode{{
    {kNoCode, "-"},
    {0x0, "One-shot AF"},
    {0x1, "AI Servo AF"},
    {0x2, "AI Focus AF"},
    {0x3, "Manual focus"},
}};

// The texts are also the keys of LookupWB, so changing a spelling changes which input is
// recognised.
constexpr Table<17> kWB{{
    {kNoCode, "-"},
    {0x0, "Auto"},
    {0x1, "Daylight"},
    {0x2, "Cloudy"},
    {0x3, "Tungsten"},
    {0x4, "Fluorscent"},
    {0x5, "Flash"},
    {0x6, "Fluorescent light"},
    {kNoCode, "Custom"},
    {kNoCode, "Custom1"},
    {kNoCode, "Custom2"},
    {kNoCode, "BW"},
    {0x8, "Shade"},
    {0x9, "Kelvin"},
    {0xA, "PCSet1"},
    {0xB, "PCSet2"},
    {0xC, "PCSet3"},
}};

constexpr Table<3> kColorSpace{{
    {kNoCode, "-"},
    {0x1, "sRGB"},
    {0x2, "AdobeRGB"},
}};

// Codes rise by 8 per doubling, with the thirds at +3 and +5: 0x48 is 100, 0x4B is 125, 0x4D is
// 160, 0x50 is 200. Above 3200 only full doublings are listed, so 0x73 decodes to NotUsed.
constexpr Table<26> kISO{{
    {kNoCode, "-"},   {0x00, "Auto"}, {0x40, "50"},    {0x43, "64"},    {0x45, "80"},
    {0x48, "100"},    {0x4B, "125"},  {0x4D, "160"},   {0x50, "200"},   {0x53, "250"},
    {0x55, "320"},    {0x58, "400"},  {0x5B, "500"},   {0x5D, "640"},   {0x60, "800"},
    {0x63, "1000"},   {0x65, "1250"}, {0x68, "1600"},  {0x6B, "2000"},  {0x6D, "2500"},
    {0x70, "3200"},   {0x78, "6400"}, {0x80, "12800"}, {0x88, "25600"}, {0x90, "51200"},
    {0x98, "102400"},
}};

// The codes are signed bytes counting eighths of a stop: 0x08 is +1.00, and 0xF8, which is -8, is
// -1.00. Thirds use 3 and 5 eighths, so 0xFD, which is -3, is -0.33. A half-stop code such as 0x04
// has no row and decodes to NotUsed.
constexpr Table<32> kExpComp{{
    {kNoCode, "-"},  {0x28, "+5.00"}, {0x25, "+4.66"}, {0x23, "+4.33"}, {0x20, "+4.00"},
    {0x1D, "+3.66"}, {0x1B, "+3.33"}, {0x18, "+3.00"}, {0x15, "+2.66"}, {0x13, "+2.33"},
    {0x10, "+2.00"}, {0x0D, "+1.66"}, {0x0B, "+1.33"}, {0x08, "+1.00"}, {0x05, "+0.66"},
    {0x03, "+0.33"}, {0x00, "0"},     {0xFD, "-0.33"}, {0xFB, "-0.66"}, {0xF8, "-1.00"},
    {0xF5, "-1.33"}, {0xF3, "-1.66"}, {0xF0, "-2.00"}, {0xED, "-2.33"}, {0xEB, "-2.66"},
    {0xE8, "-3.00"}, {0xE5, "-3.33"}, {0xE3, "-3.66"}, {0xE0, "-4.00"}, {0xDD, "-4.33"},
    {0xDB, "-4.66"}, {0xD8, "-5.00"},
}};

// Only values 1 and 6 can be sent, as 0x0 and 0x5.
constexpr Table<7> kPhotoEffect{{
    {kNoCode, nullptr},
    {0x0, nullptr},
    {kNoCode, nullptr},
    {kNoCode, nullptr},
    {kNoCode, nullptr},
    {kNoCode, nullptr},
    {0x5, nullptr},
}};

// Indexed from 0 with no NotUsed row, unlike the tables above. The order follows the enumeration,
// not the codes, which is why 0x87 comes last.
constexpr std::array<quint32, 13> kPictureStyleCodes{
    0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x21, 0x22, 0x23, 0x41, 0x42, 0x43, 0x87,
};

// --- Aperture and shutter speed: codes by the thirds-of-a-stop rule ----------------

constexpr std::array<const char*, 41> kAVTexts{
    "-",   "1.0", "1.1", "1.2", "1.4", "1.6", "1.8", "2.0", "2.2", "2.5", "2.8",
    "3.2", "3.5", "4.0", "4.5", "5.0", "5.6", "6.4", "7.1", "8.0", "9.0", "10",
    "11",  "13",  "14",  "16",  "18",  "20",  "22",  "25",  "29",  "32",  "36",
    "40",  "45",  "51",  "57",  "64",  "72",  "81",  "91",
};

// Each entry after "Bulb" is one third of a stop faster than the one before. tvCode counts these
// positions, so an entry added or dropped here needs the same change in the enumeration, and
// shifts the later codes.
constexpr std::array<const char*, 60> kTVTexts{
    "-",      "Bulb",   "30\"",   "25\"",    "20\"",    "15\"",    "13\"",   "10\"",   "8\"",
    "6\"",    "5\"",    "4\"",    "3\"2",    "2\"5",    "2\"",     "1\"6",   "1\"3",   "1\"",
    "0\"8",   "0\"6",   "0\"5",   "0\"4",    "0\"3",    "1/4",     "1/5",    "1/6",    "1/8",
    "1/10",   "1/13",   "1/15",   "1/20",    "1/25",    "1/30",    "1/40",   "1/50",   "1/60",
    "1/80",   "1/100",  "1/125",  "1/160",   "1/200",   "1/250",   "1/320",  "1/400",  "1/500",
    "1/640",  "1/800",  "1/1000", "1/1250",  "1/1600",  "1/2000",  "1/2500", "1/3200", "1/4000",
    "1/5000", "1/6400", "1/8000", "1/10000", "1/12800", "1/16000",
};

// The code of the step-th third of a stop counted from code 0: 8 per stop,
// the thirds at +3 and +5.
constexpr quint32 thirdsOfAStop(int step) {
  // Step 7 is two full stops and one third: 8 * 2 + 3 = 19, or 0x13. The step must not be
  // negative, since the remainder would then index before the array; callers check their range
  // first.
  constexpr quint32 kThird[] = {0, 3, 5};
  return 8 * quint32(step / 3) + kThird[step % 3];
}

// The last values the rule covers; encoding refuses anything beyond them and decoding stops at
// them.
constexpr int kAVLast = RemoteFormatAV91_0;
constexpr int kTVLast = RemoteFormatTV1_16000;
// Lies below 0x10, the code of 30 seconds, so it cannot collide with a computed shutter code.
constexpr quint32 kTVBulbCode = 0x0C;

// For f/5.6, value 16, the step is 15, five full stops: 0x08 + 40 = 0x30.
constexpr quint32 avCode(int value) { return 0x08 + thirdsOfAStop(value - 1); }
// 1/125 is 36 thirds after 30 seconds, twelve full stops: 0x10 + 96 = 0x70.
constexpr quint32 tvCode(int value) { return 0x10 + thirdsOfAStop(value - RemoteFormatTV30sec); }

// The largest value in [first, last] whose code does not exceed code; the
// caller makes sure that code is at least the code of first.
template <typename CodeOf>
int largestNotAbove(quint32 code, int first, int last, CodeOf codeOf) {
  // Walks up while the next code still fits, which relies on codes rising with the value. Aperture
  // code 0x1C lies between 0x1B (2.2) and 0x1D (2.5) and gives 2.2. The test against last comes
  // first, so a code above the highest one ends at last.
  int value = first;
  while (value < last && codeOf(value + 1) <= code) ++value;
  return value;
}

// --- Live-view and command codes ------------------------------------------------------

constexpr std::array<quint32, 7> kDriveLensCodes{0x1, 0x1, 0x2, 0x3, 0x8001, 0x8002, 0x8003};
// Values 0 and 1 share code 0x0, so the two cannot be told apart after a round trip.
constexpr std::array<quint32, 5> kViewFinderAFCodes{0x0, 0x0, 0x1, 0x2, 0x3};
constexpr std::array<quint32, 3> kZoomCodes{0x1, 0x5, 0xA};
// The last two codes are 0x1 and 0x3 with bit 16 set as well.
constexpr std::array<quint32, 5> kShutterCodes{0x0, 0x1, 0x3, 0x10001, 0x10003};

// Out-of-range values send the code of the enumeration's first value.
template <std::size_t N>
quint32 codeAt(const std::array<quint32, N>& codes, int value) {
  // Unlike encodeBy, this has no "no code" result, so the caller gets something to send in every
  // case. Zoom value 9, for instance, sends 0x1.
  return codes[value >= 0 && value < int(N) ? static_cast<std::size_t>(value) : 0];
}

constexpr quint32 lowByte(quint32 code) { return code & 0xFF; }

}  // namespace

// --- Encoding -------------------------------------------------------------------------

std::optional<quint32> EncodeQuality(RemoteFormatQualityType Value) {
  return encodeBy(kQuality, Value);
}
// "Medium3" has no code, so it gives nothing although it is a valid value.
std::optional<quint32> EncodeSize(RemoteFormatSizeType Value) { return encodeBy(kSize, Value); }
std::optional<quint32> EncodeShootingMode(RemoteFormatShootingModeType Value) {
  return encodeBy(kShootingMode, Value);
}
std::optional<quint32> EncodeDriveMode(RemoteFormatDriveModeType Value) {
  return encodeBy(kDriveMode, Value);
}
std::optional<quint32> EncodeMeteringMode(RemoteFormatMLWeiType Value) {
  return encodeBy(kMeteringMode, Value);
}
std::optional<quint32> EncodeAFMode(RemoteFormatAFModeType Value) {
  return encodeBy(kAFMode, Value);
}
std::optional<quint32> EncodeWB(RemoteFormatWBType Value) { return encodeBy(kWB, Value); }
std::optional<quint32> EncodeColorSpace(RemoteFormatColorSpaceType Value) {
  return encodeBy(kColorSpace, Value);
}
std::optional<quint32> EncodeISO(RemoteFormatISOType Value) { return encodeBy(kISO, Value); }
std::optional<quint32> EncodeExpComp(RemoteFormatExposureCompType Value) {
  return encodeBy(kExpComp, Value);
}
std::optional<quint32> EncodePhotoEffect(RemoteFormatPhotoEffectType Value) {
  return encodeBy(kPhotoEffect, Value);
}

// Checking the range first keeps the step passed to the thirds rule at 0 or above.
std::optional<quint32> EncodeAV(RemoteFormatAVType Value) {
  if (Value < RemoteFormatAV1_0 || Value > kAVLast) return std::nullopt;
  return avCode(Value);
}

// Bulb is written as 0x0C, the code cameras list for it; every code from 4
// to 0x0F still reads back as Bulb.
std::optional<quint32> EncodeTV(RemoteFormatTVType Value) {
  // Tested before the range check, which would turn Bulb down: it stands outside the run of timed
  // speeds.
  if (Value == RemoteFormatTVBulb) return kTVBulbCode;
  if (Value < RemoteFormatTV30sec || Value > kTVLast) return std::nullopt;
  return tvCode(Value);
}

// Returns a plain code, not an optional; a value outside the list sends 0x81.
quint32 EncodePictureStyle(PictureStyleNumberType Value) {
  return codeAt(kPictureStyleCodes, Value);
}

// --- Decoding -------------------------------------------------------------------------

RemoteFormatQualityType DecodeQuality(quint32 Code) {
  // The whole 32-bit code must match; extra high bits would make it NotUsed. Shooting mode, white
  // balance and photo effect keep only the low byte before searching.
  return decodeBy<RemoteFormatQualityType>(kQuality, Code);
}
RemoteFormatSizeType DecodeSize(quint32 Code) {
  return decodeBy<RemoteFormatSizeType>(kSize, Code);
}
RemoteFormatShootingModeType DecodeShootingMode(quint32 Code) {
  // Higher bits are ignored, so 0x103 reads as 0x3, "Manual mode".
  return decodeBy<RemoteFormatShootingModeType>(kShootingMode, lowByte(Code));
}
RemoteFormatDriveModeType DecodeDriveMode(quint32 Code) {
  return decodeBy<RemoteFormatDriveModeType>(kDriveMode, Code);
}
RemoteFormatMLWeiType DecodeMeteringMode(quint32 Code) {
  return decodeBy<RemoteFormatMLWeiType>(kMeteringMode, Code);
}
RemoteFormatAFModeType DecodeAFMode(quint32 Code) {
  return decodeBy<RemoteFormatAFModeType>(kAFMode, Code);
}
RemoteFormatWBType DecodeWB(quint32 Code) {
  return decodeBy<RemoteFormatWBType>(kWB, lowByte(Code));
}
RemoteFormatColorSpaceType DecodeColorSpace(quint32 Code) {
  return decodeBy<RemoteFormatColorSpaceType>(kColorSpace, Code);
}
RemoteFormatISOType DecodeISO(quint32 Code) { return decodeBy<RemoteFormatISOType>(kISO, Code); }
RemoteFormatExposureCompType DecodeExpComp(quint32 Code) {
  return decodeBy<RemoteFormatExposureCompType>(kExpComp, Code);
}
RemoteFormatPhotoEffectType DecodePhotoEffect(quint32 Code) {
  return decodeBy<RemoteFormatPhotoEffectType>(kPhotoEffect, lowByte(Code));
}

RemoteFormatAVType DecodeAV(quint32 Code) {
  // Only the low 16 bits count.
  const quint32 code = Code & 0xFFFF;
  // Below f/1.0 there is nothing to round down to. This check also gives largestNotAbove the lower
  // bound it needs.
  if (code < avCode(RemoteFormatAV1_0)) return RemoteFormatAVNotUsed;
  return RemoteFormatAVType(largestNotAbove(code, RemoteFormatAV1_0, kAVLast, avCode));
}

RemoteFormatTVType DecodeTV(quint32 Code) {
  const quint32 code = Code & 0xFFFF;
  // Three ranges in rising order: below 0x04 no speed, from 0x04 to 0x0F Bulb, from 0x10 the timed
  // speeds. Code 0x14 falls between 0x13 (25 seconds) and 0x15 (20 seconds) and gives 25 seconds.
  if (code < 0x04) return RemoteFormatTVNotUsed;
  if (code < tvCode(RemoteFormatTV30sec)) return RemoteFormatTVBulb;
  return RemoteFormatTVType(largestNotAbove(code, RemoteFormatTV30sec, kTVLast, tvCode));
}

PictureStyleNumberType DecodePictureStyle(quint32 Code) {
  for (std::size_t i = 0; i < kPictureStyleCodes.size(); ++i) {
    if (kPictureStyleCodes[i] == lowByte(Code)) return PictureStyleNumberType(i);
  }
  // An unknown code is reported as Standard, so callers cannot tell it from a camera set to that
  // style.
  return PictureStyleStandard;
}

RemoteViewFinderAFModeType DecodeViewFinderAFMode(quint32 Code) {
  switch (lowByte(Code)) {
    case 1:
      return RemoteViewFinderAFModeLive;
    case 2:
      return RemoteViewFinderAFModeLiveFace;
    case 3:
      return RemoteViewFinderAFModeLiveMulti;
    // Covers code 0 and any code not listed above.
    default:
      return RemoteViewFinderAFModeQuick;
  }
}

// --- Live-view and command codes ------------------------------------------------------

quint32 EncodeViewFinderDriveLens(RemoteViewFinderDriveLensType Value) {
  return codeAt(kDriveLensCodes, Value);
}
quint32 EncodeViewFinderAFMode(RemoteViewFinderAFModeType Value) {
  return codeAt(kViewFinderAFCodes, Value);
}
quint32 EncodeViewFinderZoom(RemoteViewFinderZoomType Value) { return codeAt(kZoomCodes, Value); }
quint32 EncodeShutterButton(RemoteShutterButtonType Value) { return codeAt(kShutterCodes, Value); }

// --- Display texts --------------------------------------------------------------------

QString QualityText(RemoteFormatQualityType Value) { return textBy(kQuality, Value); }
QString SizeText(RemoteFormatSizeType Value) { return textBy(kSize, Value); }
QString ShootingModeText(RemoteFormatShootingModeType Value) {
  return textBy(kShootingMode, Value);
}
QString DriveModeText(RemoteFormatDriveModeType Value) { return textBy(kDriveMode, Value); }
QString MeteringModeText(RemoteFormatMLWeiType Value) { return textBy(kMeteringMode, Value); }
QString AFModeText(RemoteFormatAFModeType Value) { return textBy(kAFMode, Value); }
QString WBText(RemoteFormatWBType Value) { return textBy(kWB, Value); }
QString ColorSpaceText(RemoteFormatColorSpaceType Value) { return textBy(kColorSpace, Value); }
QString ISOText(RemoteFormatISOType Value) { return textBy(kISO, Value); }
QString ExpCompText(RemoteFormatExposureCompType Value) { return textBy(kExpComp, Value); }
// Aperture and shutter texts come from their own lists, since their codes are computed and have no
// table rows.
QString AVText(RemoteFormatAVType Value) { return textBy(kAVTexts, Value); }
QString TVText(RemoteFormatTVType Value) { return textBy(kTVTexts, Value); }

// --- Text lookups ---------------------------------------------------------------------

RemoteFormatQualityType LookupQuality(const QString& Text) {
  // The lookups return NotUsed for text they do not know, so callers must test for it if they need
  // to report bad input.
  return lookupBy<RemoteFormatQualityType>(kQuality, Text);
}
RemoteFormatSizeType LookupSize(const QString& Text) {
  return lookupBy<RemoteFormatSizeType>(kSize, Text);
}
RemoteFormatMLWeiType LookupMeteringMode(const QString& Text) {
  return lookupBy<RemoteFormatMLWeiType>(kMeteringMode, Text);
}
RemoteFormatAFModeType LookupAFMode(const QString& Text) {
  return lookupBy<RemoteFormatAFModeType>(kAFMode, Text);
}
RemoteFormatWBType LookupWB(const QString& Text) { return lookupBy<RemoteFormatWBType>(kWB, Text); }
RemoteFormatColorSpaceType LookupColorSpace(const QString& Text) {
  return lookupBy<RemoteFormatColorSpaceType>(kColorSpace, Text);
}
RemoteFormatISOType LookupISO(const QString& Text) {
  return lookupBy<RemoteFormatISOType>(kISO, Text);
}
RemoteFormatExposureCompType LookupExpComp(const QString& Text) {
  // The sign and both decimals are part of the key: "+1.00" is found, "1.00" is not, and zero is
  // written "0".
  return lookupBy<RemoteFormatExposureCompType>(kExpComp, Text);
}
RemoteFormatAVType LookupAV(const QString& Text) {
  // Texts must be written as listed: "8.0" is found and "8" is not, yet "10" is found and "10.0"
  // is not.
  return lookupBy<RemoteFormatAVType>(kAVTexts, Text);
}
RemoteFormatTVType LookupTV(const QString& Text) {
  // Full seconds need their quote mark, as in 30", while fractions such as 1/125 are written
  // without one.
  return lookupBy<RemoteFormatTVType>(kTVTexts, Text);
}

}  // namespace vx
