// The property tables: every code the plug-in's value tables send has the
// driver's choice text and reads back as the same code; every text of the
// driver's lists reads as a code that shows as that text again.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "PropertyTables.h"
#include "camera/CameraValues.h"

namespace gp2test {
namespace {

using gp2::ChoiceTable;

// Gives the tests below their table for a property id, which they then use in both directions:
// choiceOfCode from code to text and codeOfChoice from text to code. The newer flag selects the
// protocol; the image quality test asks for both values, and the others keep the default.
const ChoiceTable& tableOf(uint32_t id, bool newer = true) {
  const ChoiceTable* table = gp2::choiceTableFor(id, newer);
  EXPECT_NE(table, nullptr) << std::hex << id;
  return *table;
}

// One row per value table of the plug-in. The name serves the failure messages, and encode answers
// nullopt for a number that has no code.
struct PluginValues {
  const char* name;
  uint32_t propertyId;
  std::function<std::optional<quint32>(int)> encode;
};

// Values 1..99 of each enumeration; the encoders give no code past its end.
std::vector<PluginValues> pluginTables() {
  using namespace vx;
  // Each lambda turns a plain int into the enumeration its encoder takes, so one loop can walk
  // tables of different types.
  return {
      {"ISO", 0x402, [](int v) { return EncodeISO(RemoteFormatISOType(v)); }},
      {"Av", 0x405, [](int v) { return EncodeAV(RemoteFormatAVType(v)); }},
      {"Tv", 0x406, [](int v) { return EncodeTV(RemoteFormatTVType(v)); }},
      {"exposure compensation", 0x407,
       [](int v) { return EncodeExpComp(RemoteFormatExposureCompType(v)); }},
      {"white balance", 0x106, [](int v) { return EncodeWB(RemoteFormatWBType(v)); }},
      {"metering", 0x403, [](int v) { return EncodeMeteringMode(RemoteFormatMLWeiType(v)); }},
      {"AF mode", 0x404, [](int v) { return EncodeAFMode(RemoteFormatAFModeType(v)); }},
      {"drive mode", 0x401, [](int v) { return EncodeDriveMode(RemoteFormatDriveModeType(v)); }},
      {"colour space", 0x10D,
       [](int v) { return EncodeColorSpace(RemoteFormatColorSpaceType(v)); }},
      {"shooting mode", 0x400,
       [](int v) { return EncodeShootingMode(RemoteFormatShootingModeType(v)); }},
      {"live-view AF mode", 0x50E,
       [](int v) -> std::optional<quint32> {
         // Here the bound is set in the lambda: 1 to 4 are encoded and anything above has no code.
         // The return type is spelled out because the two return statements have different types.
         if (v > 4) return std::nullopt;
         return EncodeViewFinderAFMode(RemoteViewFinderAFModeType(v));
       }},
      {"live-view zoom", 0x507,
       [](int v) -> std::optional<quint32> {
         // The same bound for zoom, where just 1 and 2 are encoded.
         if (v > 2) return std::nullopt;
         return EncodeViewFinderZoom(RemoteViewFinderZoomType(v));
       }},
  };
}

TEST(PropertyTablesTest, EveryPluginCodeHasATextThatReadsBackAsIt) {
  for (const PluginValues& values : pluginTables()) {
    const ChoiceTable& table = tableOf(values.propertyId);
    // Counts the codes that were tried, since an encoder that gave none would otherwise pass
    // without a single check.
    int codes = 0;
    for (int v = 1; v < 100; ++v) {
      const auto code = values.encode(v);
      if (!code) continue;
      ++codes;
      const auto text = gp2::choiceOfCode(table, *code);
      ASSERT_TRUE(text) << values.name << " code 0x" << std::hex << *code;
      // Two codes that share one text would fail here, because the text can lead back to just one
      // of them.
      EXPECT_EQ(gp2::codeOfChoice(table, *text), *code) << values.name << " \"" << *text << "\"";
    }
    EXPECT_GT(codes, 0) << values.name;
  }
}

TEST(PropertyTablesTest, ImageQualitiesOfBothProtocolsHaveTheirTexts) {
  using namespace vx;
  for (bool newer : {true, false}) {
    const ChoiceTable& table = tableOf(0x100, newer);
    for (auto quality : {RemoteFormatQualityFine, RemoteFormatQualityNormal}) {
      for (auto size : {RemoteFormatSizeLarge, RemoteFormatSizeMedium, RemoteFormatSizeSmall}) {
        // The first quality and size describe the main picture and the second pair the one stored
        // beside it. A JPEG alone leaves the second pair unused, while RAW with JPEG puts RAW
        // first and moves the JPEG to the second pair. Two qualities, three sizes and these two
        // forms give 12 codes for each protocol.
        const quint32 jpeg = EncodeImageQuality(quality, RemoteFormatQualityNotUsed, size,
                                                RemoteFormatSizeNotUsed, newer);
        const quint32 both =
            EncodeImageQuality(RemoteFormatQualityRAW, quality, RemoteFormatSizeLarge, size, newer);
        for (quint32 code : {jpeg, both}) {
          const auto text = gp2::choiceOfCode(table, code);
          ASSERT_TRUE(text) << std::hex << code << (newer ? " newer" : " older");
          EXPECT_EQ(gp2::codeOfChoice(table, *text), code) << *text;
        }
      }
    }
    // RAW alone doesn't vary with the JPEG quality or size, so it is checked once for each
    // protocol, and both must give the same text.
    const quint32 raw = EncodeImageQuality(RemoteFormatQualityRAW, RemoteFormatQualityNotUsed,
                                           RemoteFormatSizeLarge, RemoteFormatSizeNotUsed, newer);
    EXPECT_EQ(gp2::choiceOfCode(table, raw), "RAW");
  }
  // Fixed pairs are needed besides the round trips, which would still pass if two texts had
  // swapped their codes.
  EXPECT_EQ(gp2::choiceOfCode(tableOf(0x100), 0x0013FF0F), "Large Fine JPEG");
  EXPECT_EQ(gp2::choiceOfCode(tableOf(0x100), 0x00640013), "RAW + Large Fine JPEG");
}

// Texts as the driver's lists write them, and what they stand for.
TEST(PropertyTablesTest, DriverTextsReadAsTheirCodes) {
  struct Case {
    uint32_t id;
    const char* text;
    uint32_t code;
  };
  // Codes in "Unknown value" texts are hexadecimal, so 0013 is 0x13 and not 13. Negative
  // compensation is a signed byte: "-1.0" is 0xF8, which is -8.
  const Case cases[] = {
      {0x402, "Auto", 0x00},
      {0x402, "100", 0x48},
      {0x402, "25600", 0x88},
      {0x405, "5.6", 0x30},
      {0x405, "1.2", 0x0D},
      {0x405, "6.7", 0x34},
      {0x406, "bulb", 0x0C},
      {0x406, "1/125", 0x70},
      {0x406, "30", 0x10},
      {0x406, "1/8000", 0xA0},
      {0x407, "0", 0x00},
      {0x407, "-1.0", 0xF8},
      {0x407, "Unknown value 0013", 0x13},
      {0x106, "Shadow", 8},
      {0x106, "Color Temperature", 9},
      {0x403, "Evaluative", 3},
      {0x404, "AI Servo", 2},
      {0x404, "AI Focus", 1},
      {0x401, "Timer 2 sec", 0x11},
      {0x10D, "AdobeRGB", 2},
      {0x400, "Manual", 3},
      {0x400, "Green", 9},
      {0x50E, "LiveFace", 2},
      {0x0B, "Internal RAM", 2},
      {0x0B, "Memory card", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gp2::codeOfChoice(tableOf(c.id), c.text), c.code) << c.text;
    // The way back must give the very same text, so a case has to use the spelling that the table
    // itself returns for the code.
    EXPECT_EQ(gp2::choiceOfCode(tableOf(c.id), c.code), c.text) << c.text;
  }
}

TEST(PropertyTablesTest, TextsOutsideTheListsHaveNoCode) {
  // The text has to match in full: "100" is a choice, but with "ISO" in front it is not.
  EXPECT_EQ(gp2::codeOfChoice(tableOf(0x402), "ISO 100"), std::nullopt);
  // The trailing x must spoil the number; reading the digits and ignoring the rest would wrongly
  // give 0x13.
  EXPECT_EQ(gp2::codeOfChoice(tableOf(0x402), "Unknown value 0013x"), std::nullopt);
  // Save-to and colour space have no "Unknown value" texts in the driver.
  EXPECT_EQ(gp2::codeOfChoice(tableOf(0x10D), "Unknown value 0003"), std::nullopt);
  EXPECT_EQ(gp2::choiceOfCode(tableOf(0x0B), 4), std::nullopt);
  // Asks the library directly, because tableOf() reports a missing table as a failure and here
  // null is the expected answer.
  EXPECT_EQ(gp2::choiceTableFor(0x104, true), nullptr);
}

}  // namespace
}  // namespace gp2test
