// Camera properties through the ptp2 driver's settings of the fake body.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "FakeLibrary.h"

namespace gp2test {
namespace {

// Checks how camera properties translate between the library's numeric codes and the texts of the
// driver's settings, in both directions. Descriptions and reads are compared with the recorded
// body, while writes are followed into the fake's setting and, for ISO, out again as a property
// event. Refused writes must leave the setting alone and never reach the driver. The battery cases
// open a camera of their own each time, because the script has to be changed before the session
// starts.
class PropertyTest : public OpenBodyTest {
 protected:
  // Only the first numElements entries of the fixed array are filled, so the copy stops there.
  std::vector<int32_t> listed(uint32_t id) {
    EdsPropertyDesc desc{};
    EXPECT_EQ(s.EdsGetPropertyDesc(camera, id, &desc), 0u) << std::hex << id;
    return std::vector<int32_t>(desc.elements, desc.elements + desc.numElements);
  }
  std::string text(uint32_t id) {
    char buffer[256] = {};
    EXPECT_EQ(s.EdsGetPropertyData(camera, id, 0, sizeof buffer, buffer), 0u) << std::hex << id;
    return buffer;
  }
};

// The fake answers with the settings the real driver showed for vxeosbody's
// body (scripts/eos-body.json, recorded).
TEST_F(PropertyTest, DescriptionsListWhatThisCameraOffers) {
  EXPECT_EQ(listed(0x402),
            (std::vector<int32_t>{0x00, 0x48, 0x4B, 0x4D, 0x50, 0x53, 0x55, 0x58, 0x5B,
                                  0x5D, 0x60, 0x63, 0x65, 0x68, 0x6B, 0x6D, 0x70, 0x73,
                                  0x75, 0x78, 0x7B, 0x7D, 0x80, 0x88, 0x90}));
  EXPECT_EQ(listed(0x404), (std::vector<int32_t>{0, 1, 2}));
  // The lists are compared by position, so the order counts as well: 8 stands between 1 and 2
  // here.
  EXPECT_EQ(listed(0x106), (std::vector<int32_t>{0, 1, 8, 2, 3, 4, 5, 6, 9, 10, 11, 12}));
  EXPECT_EQ(listed(0x0B), (std::vector<int32_t>{1, 2, 3}));
  // The qualities of the vendor interface among the body's; mRAW, sRAW and the
  // smallest JPEGs have no vendor code here.
  EXPECT_EQ(listed(0x100), (std::vector<int32_t>{0x0013FF0F, 0x0012FF0F, 0x0113FF0F, 0x0112FF0F,
                                                 0x0213FF0F, 0x0212FF0F, 0x00640F0F, 0x00640013}));
  EXPECT_EQ(listed(0x507), (std::vector<int32_t>{1, 5, 10}));
  EdsPropertyDesc desc{};
  // Access 0 marks a property that can be read but not set; a write to it is refused with 0xA005.
  ASSERT_EQ(s.EdsGetPropertyDesc(camera, 0x40A, &desc), 0u);
  EXPECT_EQ(desc.access, 0) << "available shots are the body's count";
  EXPECT_EQ(s.EdsGetPropertyDesc(camera, 0x104, &desc), 0x50u) << "no such setting";
  EXPECT_EQ(s.EdsGetPropertyDesc(camera, 0x50E, &desc), 0x50u) << "2.5.30 has no afmethod";
}

TEST_F(PropertyTest, ValuesReadAsTheirCodes) {
  EXPECT_EQ(getU32(camera, 0x402), 0x48u);
  EXPECT_EQ(getU32(camera, 0x405), 0x30u);
  EXPECT_EQ(getU32(camera, 0x406), 0x70u);
  EXPECT_EQ(getU32(camera, 0x106), 0u);
  // This value is the plain number itself, where ISO 100 above reads as the code 0x48.
  EXPECT_EQ(getU32(camera, 0x107), 5200u);
  EXPECT_EQ(getU32(camera, 0x100), 0x0013FF0Fu);
  EXPECT_EQ(getU32(camera, 0x0B), 2u) << "Internal RAM: pictures go to the computer";
  EXPECT_EQ(getU32(camera, 0x08), 100u) << "the driver's \"100%\"";
  EXPECT_EQ(getU32(camera, 0x40A), 9999u);
  EXPECT_EQ(getU32(camera, 0x507), 1u) << "the driver reads zoom as \"0\": the whole view";
  EXPECT_EQ(text(0x04), "Studio Owner");
  EXPECT_EQ(text(0x07), "3-1.3.5");
  EXPECT_EQ(text(0x15), "083021004711") << "the body number, not the PTP serial";
  EXPECT_EQ(text(0x02), "Canon EOS 5D Mark III");
  uint32_t type = 0, size = 0;
  ASSERT_EQ(s.EdsGetPropertySize(camera, 0x04, 0, &type, &size), 0u);
  EXPECT_EQ(type, 2u);
  // "Studio Owner" has 12 characters, and the terminating zero makes 13.
  EXPECT_EQ(size, 13u);
  // Four bytes cannot hold those 13, and the read is refused with 0x64 instead of being cut short.
  char tooSmall[4];
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x04, 0, sizeof tooSmall, tooSmall), 0x64u);
  uint32_t date[7] = {};
  ASSERT_EQ(s.EdsGetPropertySize(camera, 0x06, 0, &type, &size), 0u);
  EXPECT_EQ(type, 23u);
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x06, 0, sizeof date, date), 0u);
  // The driver keeps the time as seconds in a text, and the property gives it as separate fields
  // in local time. The struct counts years from 1900 and months from 0, hence the two additions;
  // index 5 holds the seconds.
  const time_t recorded = std::stoll(setting("datetime"));
  std::tm local{};
  localtime_r(&recorded, &local);
  EXPECT_EQ(date[0], uint32_t(local.tm_year + 1900));
  EXPECT_EQ(date[1], uint32_t(local.tm_mon + 1));
  EXPECT_EQ(date[5], uint32_t(local.tm_sec));
}

using BatteryTest = FakeBodyTest;

// What the driver prints for a battery: a percentage (a body's standard level,
// "99%") or the level names of EOS bodies.
TEST_F(BatteryTest, LevelsAreThePercentagesTheDriverPrints) {
  struct Case {
    const char* text;
    uint32_t level;
  };
  // A percentage is taken as its number and "Low" stands for 9. Text that is no known level gives
  // 0, and so does a percentage above 100, such as "150%".
  for (const Case& c : {Case{"99%", 99}, Case{"100%", 100}, Case{"25%", 25}, Case{"Low", 9},
                        Case{"Unknown value", 0}, Case{"150%", 0}}) {
    // The script must be loaded before the camera is opened, so this fixture starts without a
    // session and each round ends the library again for the next one.
    auto script = nlohmann::json::parse(scriptText("eos-body.json"));
    script["cameras"][0]["settings"]["batterylevel"]["value"] = c.text;
    useScript(script.dump());
    EdsBaseRef camera = openCamera();
    EXPECT_EQ(getU32(camera, 0x08), c.level) << c.text;
    EXPECT_EQ(s.EdsCloseSession(camera), 0u);
    EXPECT_EQ(s.EdsRelease(camera), 0u);
    EXPECT_EQ(s.EdsTerminateSDK(), 0u);
  }
}

// Each write is checked in the driver's own words: code 0x50 arrives as "200" and 0x38 as "8".
TEST_F(PropertyTest, WritesSetTheDriverSettingAndReportTheChange) {
  EXPECT_EQ(setU32(camera, 0x402, 0x50), 0u);
  EXPECT_EQ(setting("iso"), "200");
  // The change is also announced, as a property event with code 0x101.
  EXPECT_EQ(rec.waitFor('p', 0x101).code, 0x101u);
  EXPECT_EQ(setU32(camera, 0x405, 0x38), 0u);
  EXPECT_EQ(setting("aperture"), "8");
  EXPECT_EQ(setU32(camera, 0x0B, 1), 0u);
  EXPECT_EQ(setting("capturetarget"), "Memory card");
  EXPECT_EQ(setU32(camera, 0x0B, 3), 0u);
  EXPECT_EQ(getU32(camera, 0x0B), 3u) << "both: the card, and the library asks for the transfer";
  // sizeof counts the terminating zero, so six bytes are passed for five characters.
  const char owner[] = "Lab 2";
  EXPECT_EQ(s.EdsSetPropertyData(camera, 0x04, 0, sizeof owner, owner), 0u);
  EXPECT_EQ(setting("ownername"), "Lab 2");
}

TEST_F(PropertyTest, ChoicesTheCameraDoesNotOfferAreRefused) {
  // A code that is known but not offered and a code missing from the table get the same answer,
  // 0x201C.
  EXPECT_EQ(setU32(camera, 0x402, 0x98), 0x201Cu) << "ISO 102400 is not among this body's";
  EXPECT_EQ(setU32(camera, 0x402, 0x12345), 0x201Cu) << "no code of the table";
  EXPECT_EQ(setting("iso"), "100");
  EXPECT_EQ(setU32(camera, 0x510, 4), 0x201Cu) << "this body offers no movie recording";
  EXPECT_EQ(setU32(camera, 0x40A, 1), 0xA005u) << "read-only";
  EXPECT_EQ(setU32(camera, 0x104, 1), 0x50u);
  // Two bytes are too few for this 32-bit property, so the size is refused before the value
  // matters.
  uint16_t half = 0;
  EXPECT_EQ(s.EdsSetPropertyData(camera, 0x402, 0, sizeof half, &half), 0x64u);
  // The unchanged setting alone would not show an attempt that the driver turned down, so the log
  // is searched for an ISO write with whatever result.
  for (const auto& call : driverCalls())
    EXPECT_EQ(call.find("gp_camera_set_single_config(iso"), std::string::npos) << call;
}

}  // namespace
}  // namespace gp2test
