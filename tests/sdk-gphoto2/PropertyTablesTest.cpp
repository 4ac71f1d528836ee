// The property tables: every code the plug-in's value tables send has the
// driver's choice text and reads back as the same code; every text of the
// driver's lists reads as a code that shows as that text again.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "FakeLibrary.h"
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

// Every choice the real driver offered for vxeosbody's body (recorded into the
// fake's script) reads as a code that shows as that choice again, but where
// the driver has two texts for one value; the qualities the vendor interface
// has no code for are the only texts without one.
TEST(PropertyTablesTest, ChoicesTheRealDriverOfferedReadAsCodesAndBack) {
  const auto script = nlohmann::json::parse(scriptText("eos-body.json"));
  const auto& settings = script["cameras"][0]["settings"];
  std::vector<std::string> withoutCode;
  int checked = 0;
  for (const ChoiceTable& table : gp2::choiceTables()) {
    if (table.protocols == gp2::Protocols::Older || !settings.contains(table.setting)) continue;
    for (const std::string choice :
         settings[table.setting].value("choices", nlohmann::json::array())) {
      const auto code = gp2::codeOfChoice(table, choice);
      if (!code) {
        withoutCode.push_back(std::string(table.setting) + ": " + choice);
        continue;
      }
      ++checked;
      const auto shown = gp2::choiceOfCode(table, *code);
      ASSERT_TRUE(shown) << choice;
      if (*shown != choice) {
        EXPECT_EQ(gp2::codeOfChoice(table, *shown), *code) << choice;
      }
    }
  }
  EXPECT_GT(checked, 150);
  EXPECT_EQ(withoutCode,
            (std::vector<std::string>{"imageformat: Smaller JPEG", "imageformat: Tiny JPEG",
                                      "imageformat: mRAW", "imageformat: sRAW",
                                      "imageformat: mRAW + Large Fine JPEG",
                                      "imageformat: sRAW + Large Fine JPEG"}));
}

TEST(PropertyTablesTest, TextsOutsideTheListsHaveNoCode) {
  EXPECT_EQ(gp2::codeOfChoice(tableOf(0x402), "ISO 100"), std::nullopt);
  EXPECT_EQ(gp2::codeOfChoice(tableOf(0x402), "Unknown value 0013x"), std::nullopt);
  EXPECT_EQ(gp2::codeOfChoice(tableOf(0x402), "Unknown value 0013"), 0x13u);
  EXPECT_EQ(gp2::choiceOfCode(tableOf(0x407), 0x0E), "Unknown value 000e");
  // The driver's capture target has its two texts only.
  EXPECT_EQ(gp2::codeOfChoice(tableOf(0x0B), "Unknown value 0004"), std::nullopt);
  EXPECT_EQ(gp2::choiceOfCode(tableOf(0x0B), 4), std::nullopt);
  EXPECT_EQ(gp2::choiceTableFor(0x104, true), nullptr);
}

}  // namespace
}  // namespace gp2test
