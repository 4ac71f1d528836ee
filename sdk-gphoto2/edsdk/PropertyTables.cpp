/*
 * Translates between the vendor's property codes and the texts of the driver's settings. Each
 * property has an array of rows, and the table list ties it to a property id, a setting name and
 * the protocols it is valid for. Callers pick a table with choiceTableFor, then use codeOfChoice
 * on what they read and choiceOfCode on what they write. Both searches stop at the first match, so
 * the order of rows with equal text or equal code decides the result. Codes without a row can
 * still travel as "Unknown value" texts where the table allows it.
 */
#include "PropertyTables.h"

#include <array>
#include <cstdio>

namespace gp2 {

namespace {

// Where the driver gives one text to a third and a half stop, the third's row
// comes first, so that a text reads back as the code the thirds scale uses.
constexpr std::array<ChoiceRow, 49> kAperture{{
    {0x08, "1"},   {0x0B, "1.1"}, {0x0D, "1.2"}, {0x0C, "1.2"}, {0x10, "1.4"}, {0x13, "1.6"},
    {0x15, "1.8"}, {0x14, "1.8"}, {0x18, "2"},   {0x1B, "2.2"}, {0x1D, "2.5"}, {0x1C, "2.5"},
    {0x20, "2.8"}, {0x23, "3.2"}, {0x25, "3.5"}, {0x24, "3.5"}, {0x28, "4"},   {0x2B, "4.5"},
    {0x2C, "4.5"}, {0x2D, "5"},   {0x30, "5.6"}, {0x33, "6.3"}, {0x34, "6.7"}, {0x35, "7.1"},
    {0x38, "8"},   {0x3B, "9"},   {0x3C, "9.5"}, {0x3D, "10"},  {0x40, "11"},  {0x43, "13"},
    {0x44, "13"},  {0x45, "14"},  {0x48, "16"},  {0x4B, "18"},  {0x4C, "19"},  {0x4D, "20"},
    {0x50, "22"},  {0x53, "25"},  {0x54, "27"},  {0x55, "29"},  {0x58, "32"},  {0x5B, "36"},
    {0x5C, "38"},  {0x5D, "40"},  {0x60, "45"},  {0x63, "51"},  {0x64, "54"},  {0x65, "57"},
    {0x68, "64"},
}};

// The last row is not a number: 0xFFFF stands for the text "auto". The rows follow those of
// kAperture in the joined table.
constexpr std::array<ChoiceRow, 5> kApertureWide{{
    {0x6B, "72"},
    {0x6C, "76"},
    {0x6D, "81"},
    {0x70, "91"},
    {0xFFFF, "auto"},
}};

// Row order matters for repeated texts: "bulb" reads as 0x0C, "0.3" as 0x45 and "1/10" as 0x53.
// The second code of each pair can still be written, but reads back as the first. Sorting the rows
// by code would change these results.
constexpr std::array<ChoiceRow, 76> kShutterSpeed{{
    {0x0C, "bulb"},   {0x04, "bulb"},   {0x00, "auto"},   {0x10, "30"},     {0x13, "25"},
    {0x15, "20"},     {0x14, "20.3"},   {0x18, "15"},     {0x1B, "13"},     {0x1D, "10.3"},
    {0x1C, "10"},     {0x20, "8"},      {0x23, "6.3"},    {0x24, "6"},      {0x25, "5"},
    {0x28, "4"},      {0x2B, "3.2"},    {0x2C, "3"},      {0x2D, "2.5"},    {0x30, "2"},
    {0x33, "1.6"},    {0x34, "1.5"},    {0x35, "1.3"},    {0x38, "1"},      {0x3B, "0.8"},
    {0x3C, "0.7"},    {0x3D, "0.6"},    {0x40, "0.5"},    {0x43, "0.4"},    {0x45, "0.3"},
    {0x44, "0.3"},    {0x48, "1/4"},    {0x4B, "1/5"},    {0x4D, "1/6"},    {0x4C, "1/6"},
    {0x50, "1/8"},    {0x53, "1/10"},   {0x54, "1/10"},   {0x55, "1/13"},   {0x58, "1/15"},
    {0x5B, "1/20"},   {0x5C, "1/20"},   {0x5D, "1/25"},   {0x60, "1/30"},   {0x63, "1/40"},
    {0x64, "1/45"},   {0x65, "1/50"},   {0x68, "1/60"},   {0x6B, "1/80"},   {0x6C, "1/90"},
    {0x6D, "1/100"},  {0x70, "1/125"},  {0x73, "1/160"},  {0x74, "1/180"},  {0x75, "1/200"},
    {0x78, "1/250"},  {0x7B, "1/320"},  {0x7C, "1/350"},  {0x7D, "1/400"},  {0x80, "1/500"},
    {0x83, "1/640"},  {0x84, "1/750"},  {0x85, "1/800"},  {0x88, "1/1000"}, {0x8B, "1/1250"},
    {0x8C, "1/1500"}, {0x8D, "1/1600"}, {0x90, "1/2000"}, {0x93, "1/2500"}, {0x94, "1/3000"},
    {0x95, "1/3200"}, {0x98, "1/4000"}, {0x9B, "1/5000"}, {0x9C, "1/6000"}, {0x9D, "1/6400"},
    {0xA0, "1/8000"},
}};

// Eight steps of the code double the speed: 0x48 is 100, 0x50 is 200 and 0x58 is 400. The codes
// between them are thirds, such as 0x4B for 125 and 0x4D for 160.
constexpr std::array<ChoiceRow, 41> kIso{{
    {0x00, "Auto"},   {0x28, "6"},     {0x30, "12"},     {0x38, "25"},     {0x40, "50"},
    {0x43, "64"},     {0x45, "80"},    {0x48, "100"},    {0x4B, "125"},    {0x4D, "160"},
    {0x50, "200"},    {0x53, "250"},   {0x55, "320"},    {0x58, "400"},    {0x5B, "500"},
    {0x5D, "640"},    {0x60, "800"},   {0x63, "1000"},   {0x65, "1250"},   {0x68, "1600"},
    {0x6B, "2000"},   {0x6D, "2500"},  {0x70, "3200"},   {0x73, "4000"},   {0x75, "5000"},
    {0x78, "6400"},   {0x7B, "8000"},  {0x7D, "10000"},  {0x80, "12800"},  {0x83, "16000"},
    {0x85, "20000"},  {0x88, "25600"}, {0x8B, "32000"},  {0x8D, "40000"},  {0x90, "51200"},
    {0x93, "64000"},  {0x95, "80000"}, {0x98, "102400"}, {0xA0, "204800"}, {0xA8, "409600"},
    {0xB0, "819200"},
}};

// Thirds and halves up to five stops; where the driver has two texts for a
// value ("1" and "1.0") it shows the first and takes both.
constexpr std::array<ChoiceRow, 43> kExposureCompensation{{
    {0x28, "5"},    {0x25, "4.6"},  {0x24, "4.5"},  {0x23, "4.3"},  {0x20, "4"},    {0x1D, "3.6"},
    {0x1C, "3.5"},  {0x1B, "3.3"},  {0x18, "3"},    {0x15, "2.6"},  {0x14, "2.5"},  {0x13, "2.3"},
    {0x10, "2"},    {0x0D, "1.6"},  {0x0C, "1.5"},  {0x0B, "1.3"},  {0x08, "1"},    {0x08, "1.0"},
    {0x05, "0.6"},  {0x04, "0.5"},  {0x03, "0.3"},  {0x00, "0"},    {0xFD, "-0.3"}, {0xFC, "-0.5"},
    {0xFB, "-0.6"}, {0xF8, "-1"},   {0xF8, "-1.0"}, {0xF5, "-1.3"}, {0xF4, "-1.5"}, {0xF3, "-1.6"},
    {0xF0, "-2"},   {0xED, "-2.3"}, {0xEC, "-2.5"}, {0xEB, "-2.6"}, {0xE8, "-3"},   {0xE5, "-3.3"},
    {0xE4, "-3.5"}, {0xE3, "-3.6"}, {0xE0, "-4"},   {0xDD, "-4.3"}, {0xDC, "-4.5"}, {0xDB, "-4.6"},
    {0xD8, "-5"},
}};

// The codes have gaps, for example at 13, 14 and 17, which take the unknown-value path: 17 is
// written as "Unknown value 0011". The row "Unknown 7" is an ordinary text and must match exactly.
constexpr std::array<ChoiceRow, 20> kWhiteBalance{{
    {0, "Auto"},
    {1, "Daylight"},
    {2, "Cloudy"},
    {3, "Tungsten"},
    {4, "Fluorescent"},
    {5, "Flash"},
    {6, "Manual"},
    {7, "Unknown 7"},
    {8, "Shadow"},
    {9, "Color Temperature"},
    {10, "Custom Whitebalance: PC-1"},
    {11, "Custom Whitebalance: PC-2"},
    {12, "Custom Whitebalance: PC-3"},
    {15, "Manual 2"},
    {16, "Manual 3"},
    {18, "Manual 4"},
    {19, "Manual 5"},
    {20, "Custom Whitebalance: PC-4"},
    {21, "Custom Whitebalance: PC-5"},
    {23, "AWB White"},
}};

// Texts are compared whole, so "Center-weighted" (0) is not mistaken for the start of
// "Center-weighted average" (5).
constexpr std::array<ChoiceRow, 8> kMetering{{
    {0, "Center-weighted"},
    {1, "Spot"},
    {2, "Average"},
    {3, "Evaluative"},
    {4, "Partial"},
    {5, "Center-weighted average"},
    {6, "Spot metering interlocked with AF frame"},
    {7, "Multi spot"},
}};

// A text is unique within its table at best: "Manual" is 3 here and 6 for white balance, so a
// lookup depends on the right table being chosen.
constexpr std::array<ChoiceRow, 4> kFocusMode{{
    {0, "One Shot"},
    {1, "AI Servo"},
    {2, "AI Focus"},
    {3, "Manual"},
}};

// Code 0x03 has no row, so it is exchanged with the driver as "Unknown value 0003".
constexpr std::array<ChoiceRow, 14> kDriveMode{{
    {0x00, "Single"},
    {0x01, "Continuous"},
    {0x02, "Video"},
    {0x04, "Continuous high speed"},
    {0x05, "Continuous low speed"},
    {0x06, "Single: Silent shooting"},
    {0x07, "Continuous timer"},
    {0x10, "Timer 10 sec"},
    {0x11, "Timer 2 sec"},
    {0x12, "Super high speed continuous shooting"},
    {0x13, "Single silent"},
    {0x14, "Continuous silent"},
    {0x15, "Silent HS continuous"},
    {0x16, "Silent LS continuous"},
}};

// Codes start at 1; a 0 has no row and becomes "Unknown value 0000".
constexpr std::array<ChoiceRow, 2> kColorSpace{{{1, "sRGB"}, {2, "AdobeRGB"}}};

// Not a continuous range: 0x12 and 0x15, among others, have no row and use the unknown-value text.
constexpr std::array<ChoiceRow, 41> kShootingMode{{
    {0x00, "P"},
    {0x01, "TV"},
    {0x02, "AV"},
    {0x03, "Manual"},
    {0x04, "Bulb"},
    {0x05, "A_DEP"},
    {0x06, "DEP"},
    {0x07, "Custom"},
    {0x08, "Lock"},
    {0x09, "Green"},
    {0x0A, "Night Portrait"},
    {0x0B, "Sports"},
    {0x0C, "Portrait"},
    {0x0D, "Landscape"},
    {0x0E, "Closeup"},
    {0x0F, "Flash Off"},
    {0x10, "C2"},
    {0x11, "C3"},
    {0x13, "Creative Auto"},
    {0x14, "Movie"},
    {0x16, "Auto"},
    {0x17, "Handheld Night Scene"},
    {0x18, "HDR Backlight Control"},
    {0x19, "SCN"},
    {0x1B, "Food"},
    {0x1E, "Grainy B/W"},
    {0x1F, "Soft focus"},
    {0x20, "Toy camera effect"},
    {0x21, "Fish-eye effect"},
    {0x22, "Water painting effect"},
    {0x23, "Miniature effect"},
    {0x24, "HDR art standard"},
    {0x25, "HDR art vivid"},
    {0x26, "HDR art bold"},
    {0x27, "HDR art embossed"},
    {0x2D, "Panning"},
    {0x31, "HDR"},
    {0x32, "Self Portrait"},
    {0x33, "Hybrid Auto"},
    {0x34, "Smooth skin"},
    {0x37, "Fv"},
}};

// Recording destination of live view: a movie is recorded while it is the card.
constexpr std::array<ChoiceRow, 3> kRecord{{{0, "None"}, {3, "SDRAM"}, {4, "Card"}}};

// Image quality of the newer protocol: size, format and quality fields of the
// main image and of the JPEG beside a RAW, and the driver's "imageformat" texts.
constexpr std::array<ChoiceRow, 13> kImageQualityNewer{{
    {0x0013FF0F, "Large Fine JPEG"},
    {0x0012FF0F, "Large Normal JPEG"},
    {0x0113FF0F, "Medium Fine JPEG"},
    {0x0112FF0F, "Medium Normal JPEG"},
    {0x0213FF0F, "Small Fine JPEG"},
    {0x0212FF0F, "Small Normal JPEG"},
    {0x00640F0F, "RAW"},
    {0x00640013, "RAW + Large Fine JPEG"},
    {0x00640012, "RAW + Large Normal JPEG"},
    {0x00640113, "RAW + Medium Fine JPEG"},
    {0x00640112, "RAW + Medium Normal JPEG"},
    {0x00640213, "RAW + Small Fine JPEG"},
    {0x00640212, "RAW + Small Normal JPEG"},
}};

// The same 13 texts as the newer table with other codes: "RAW" is 0x00240000 here and 0x00640F0F
// there. A new quality text has to be added to both if both protocols can offer it.
constexpr std::array<ChoiceRow, 13> kImageQualityOlder{{
    {0x00130000, "Large Fine JPEG"},
    {0x00120000, "Large Normal JPEG"},
    {0x01130000, "Medium Fine JPEG"},
    {0x01120000, "Medium Normal JPEG"},
    {0x02130000, "Small Fine JPEG"},
    {0x02120000, "Small Normal JPEG"},
    {0x00240000, "RAW"},
    {0x00240013, "RAW + Large Fine JPEG"},
    {0x00240012, "RAW + Large Normal JPEG"},
    {0x00240113, "RAW + Medium Fine JPEG"},
    {0x00240112, "RAW + Medium Normal JPEG"},
    {0x00240213, "RAW + Small Fine JPEG"},
    {0x00240212, "RAW + Small Normal JPEG"},
}};

// Save-to: 1 the card, 2 the computer (the driver's camera RAM, emptied by the
// transfer); 3, both, is the card too (the library then asks for the transfer).
constexpr std::array<ChoiceRow, 3> kSaveTo{{
    {1, "Memory card"},
    {2, "Internal RAM"},
    {3, "Memory card"},
}};

// Accepts a row array of any length and hides that length behind a span, so that tables of
// different sizes fit in one list. The span does not copy the rows, so the array passed in must
// live as long as the table.
template <size_t N>
constexpr ChoiceTable table(uint32_t propertyId, const char* setting,
                            const std::array<ChoiceRow, N>& rows, bool unknownValues,
                            Protocols protocols = Protocols::Both) {
  return {propertyId, setting, std::span<const ChoiceRow>(rows.data(), N), unknownValues,
          protocols};
}

// The aperture rows above f/64 sit in a second array (keeps the first readable).
constexpr std::array<ChoiceRow, kAperture.size() + kApertureWide.size()> joinAperture() {
  // The length is the sum of both arrays, 49 + 5 = 54, so a row added to either is counted without
  // a change here.
  std::array<ChoiceRow, kAperture.size() + kApertureWide.size()> all{};
  size_t i = 0;
  // The order within and between the arrays is kept, which preserves the first-match rule for
  // texts such as "1.2".
  for (const ChoiceRow& row : kAperture) all[i++] = row;
  for (const ChoiceRow& row : kApertureWide) all[i++] = row;
  return all;
}
// Has to be a named constant: a span over the temporary result of joinAperture would point at rows
// that no longer exist.
constexpr auto kApertureAll = joinAperture();

// The ids must agree with the table ids used by the property specs. An id may stand twice only if
// the protocols differ, as 0x100 does; otherwise the second table would not be reached. Save-to
// alone turns unknown values off, so a code other than 1, 2 or 3 has no text there.
const ChoiceTable kTables[] = {
    table(0x405, "aperture", kApertureAll, true),
    table(0x406, "shutterspeed", kShutterSpeed, true),
    table(0x402, "iso", kIso, true),
    table(0x407, "exposurecompensation", kExposureCompensation, true),
    table(0x106, "whitebalance", kWhiteBalance, true),
    table(0x403, "meteringmode", kMetering, true),
    table(0x404, "focusmode", kFocusMode, true),
    table(0x401, "drivemode", kDriveMode, true),
    table(0x10D, "colorspace", kColorSpace, true),
    table(0x400, "autoexposuremode", kShootingMode, true),
    table(0x510, "movierecordtarget", kRecord, true),
    table(0x100, "imageformat", kImageQualityNewer, true, Protocols::Newer),
    table(0x100, "imageformat", kImageQualityOlder, true, Protocols::Older),
    table(0x0B, "capturetarget", kSaveTo, false),
};

// Writes the code as at least four lower-case hex digits, the form codeOfChoice reads back: 0x12
// becomes "Unknown value 0012".
std::string unknownValueText(uint32_t code) {
  // Large enough for any 32-bit code: 14 characters of text, up to 8 digits and the terminator
  // make 23.
  char text[32];
  std::snprintf(text, sizeof text, "Unknown value %04x", code);
  return text;
}

}  // namespace

// Named rows are tried first, and the hex form is parsed only when none of them matches.
std::optional<uint32_t> codeOfChoice(const ChoiceTable& table, const std::string& text) {
  for (const ChoiceRow& row : table.rows)
    if (text == row.text) return row.code;
  unsigned value = 0;
  // Catches anything after the four digits. "Unknown value 0011" fills one field and gives 17;
  // "Unknown value 00112" fills two and is rejected, not cut short.
  char rest = 0;
  if (table.unknownValues && std::sscanf(text.c_str(), "Unknown value %4x%c", &value, &rest) == 1)
    return value;
  return std::nullopt;
}

// Returns the first text listed for the code: exposure compensation 0x08 gives "1", although "1.0"
// is understood when read. The way back may differ for shared texts: aperture 0x0C gives "1.2",
// which reads as 0x0D.
std::optional<std::string> choiceOfCode(const ChoiceTable& table, uint32_t code) {
  for (const ChoiceRow& row : table.rows)
    if (row.code == code) return std::string(row.text);
  // Limited to 16 bits because the text holds four digits when read back. An image quality code
  // without a row, such as 0x00650F0F, therefore has no text and writeWord refuses it.
  if (table.unknownValues && code <= 0xFFFF) return unknownValueText(code);
  return std::nullopt;
}

// Returns a pointer into the constant list, so the caller does not own it and may keep it. An id
// without a table for this protocol gives null.
const ChoiceTable* choiceTableFor(uint32_t propertyId, bool newerProtocol) {
  const Protocols spoken = newerProtocol ? Protocols::Newer : Protocols::Older;
  for (const ChoiceTable& t : kTables)
    if (t.propertyId == propertyId && (t.protocols == Protocols::Both || t.protocols == spoken))
      return &t;
  return nullptr;
}

// Contains both image quality tables, so a caller that goes through the list has to skip the one
// for the other protocol.
std::span<const ChoiceTable> choiceTables() { return kTables; }

}  // namespace gp2
