// Camera properties through the ptp2 driver's settings of the fake body.
#include <gtest/gtest.h>

#include <cstring>

#include "FakeLibrary.h"

namespace gp2test {
namespace {

// Reads, lists and writes camera properties by numeric id and compares them with the text settings
// of the fake driver. The tests check both directions of the translation, from setting text to
// code and from code to setting text, and then the refusals: unknown ids, values that are not
// offered, read-only properties and buffers of the wrong size. The values expected here, such as
// ISO 100 or the owner "Studio", belong to the scripted body, so a change to that script changes
// these tests too.
class PropertyTest : public OpenBodyTest {
 protected:
  // Copies the first numElements entries of the description. The description starts zeroed, so a
  // call that fails without touching it yields an empty list and the comparison in the test fails
  // as well.
  std::vector<int32_t> listed(uint32_t id) {
    EdsPropertyDesc desc{};
    EXPECT_EQ(s.EdsGetPropertyDesc(camera, id, &desc), 0u) << std::hex << id;
    return std::vector<int32_t>(desc.elements, desc.elements + desc.numElements);
  }
  // The buffer starts zeroed, so the returned text ends properly even if the call wrote nothing.
  std::string text(uint32_t id) {
    char buffer[256] = {};
    EXPECT_EQ(s.EdsGetPropertyData(camera, id, 0, sizeof buffer, buffer), 0u) << std::hex << id;
    return buffer;
  }
};

TEST_F(PropertyTest, DescriptionsListWhatThisCameraOffers) {
  // The lists are compared in order, so a reordered menu fails as surely as a missing choice.
  EXPECT_EQ(listed(0x402), (std::vector<int32_t>{0x00, 0x48, 0x4B, 0x4D, 0x50, 0x58, 0x60, 0x68,
                                                 0x70, 0x78, 0x80, 0x88}));
  EXPECT_EQ(listed(0x406),
            (std::vector<int32_t>{0x0C, 0x10, 0x38, 0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0xA0}));
  EXPECT_EQ(listed(0x404), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(listed(0x0B), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(listed(0x100), (std::vector<int32_t>{0x0013FF0F, 0x0012FF0F, 0x0113FF0F, 0x0213FF0F,
                                                 0x00640F0F, 0x00640013}));
  // A property that can't be written still has a description, with access 0, whereas an id without
  // a setting gets the error 0x50.
  EdsPropertyDesc desc{};
  ASSERT_EQ(s.EdsGetPropertyDesc(camera, 0x400, &desc), 0u);
  EXPECT_EQ(desc.access, 0) << "the mode dial sets the shooting mode";
  EXPECT_EQ(s.EdsGetPropertyDesc(camera, 0x104, &desc), 0x50u) << "no such setting";
}

TEST_F(PropertyTest, ValuesReadAsTheirCodes) {
  EXPECT_EQ(getU32(camera, 0x402), 0x48u);
  EXPECT_EQ(getU32(camera, 0x405), 0x30u);
  EXPECT_EQ(getU32(camera, 0x406), 0x70u);
  EXPECT_EQ(getU32(camera, 0x106), 0u);
  EXPECT_EQ(getU32(camera, 0x107), 5200u);
  EXPECT_EQ(getU32(camera, 0x100), 0x0013FF0Fu);
  EXPECT_EQ(getU32(camera, 0x0B), 2u) << "Internal RAM: pictures go to the computer";
  EXPECT_EQ(getU32(camera, 0x08), 80u) << "a full battery";
  EXPECT_EQ(getU32(camera, 0x40A), 1234u);
  EXPECT_EQ(text(0x04), "Studio");
  EXPECT_EQ(text(0x07), "1.3.5");
  EXPECT_EQ(text(0x15), "0123456789ab");
  EXPECT_EQ(text(0x02), "Canon EOS 5D Mark III");
  uint32_t type = 0, size = 0;
  ASSERT_EQ(s.EdsGetPropertySize(camera, 0x04, 0, &type, &size), 0u);
  EXPECT_EQ(type, 2u);
  // Six letters of "Studio" and the closing zero make 7 bytes, which is why the 4-byte buffer
  // below is refused with 0x64.
  EXPECT_EQ(size, 7u);
  char tooSmall[4];
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x04, 0, sizeof tooSmall, tooSmall), 0x64u);
  // Seven 32-bit fields, with the year first and then the month counted from 1, so November is 11.
  uint32_t date[7] = {};
  ASSERT_EQ(s.EdsGetPropertySize(camera, 0x06, 0, &type, &size), 0u);
  EXPECT_EQ(type, 23u);
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x06, 0, sizeof date, date), 0u);
  EXPECT_EQ(date[0], 2023u) << "1700000000 is in November 2023";
  EXPECT_EQ(date[1], 11u);
}

TEST_F(PropertyTest, WritesSetTheDriverSettingAndReportTheChange) {
  EXPECT_EQ(setU32(camera, 0x402, 0x50), 0u);
  EXPECT_EQ(setting("iso"), "200");
  // The change is reported as an event, so the test waits for it instead of looking once.
  EXPECT_EQ(rec.waitFor('p', 0x101).code, 0x101u);
  EXPECT_EQ(setU32(camera, 0x405, 0x38), 0u);
  EXPECT_EQ(setting("aperture"), "8");
  EXPECT_EQ(setU32(camera, 0x0B, 1), 0u);
  EXPECT_EQ(setting("capturetarget"), "Memory card");
  EXPECT_EQ(setU32(camera, 0x0B, 3), 0u);
  EXPECT_EQ(getU32(camera, 0x0B), 3u) << "both: the card, and the library asks for the transfer";
  const char owner[] = "Lab 2";
  // The size includes the closing zero: "Lab 2" is passed as 6 bytes.
  EXPECT_EQ(s.EdsSetPropertyData(camera, 0x04, 0, sizeof owner, owner), 0u);
  EXPECT_EQ(setting("ownername"), "Lab 2");
}

TEST_F(PropertyTest, ChoicesTheCameraDoesNotOfferAreRefused) {
  EXPECT_EQ(setU32(camera, 0x402, 0x98), 0x60u) << "ISO 102400 is not among this body's";
  EXPECT_EQ(setU32(camera, 0x402, 0x12345), 0x60u) << "no code of the table";
  // Both refused writes must have left the setting as it was, not merely returned an error.
  EXPECT_EQ(setting("iso"), "100");
  EXPECT_EQ(setU32(camera, 0x400, 0), 0xA005u) << "read-only";
  // The mode already is 3, so this succeeds on a read-only property. The loop at the end proves
  // that it did so without reaching the driver.
  EXPECT_EQ(setU32(camera, 0x400, 3), 0u) << "its own value again needs no write";
  EXPECT_EQ(setU32(camera, 0x40A, 1), 0xA005u);
  EXPECT_EQ(setU32(camera, 0x104, 1), 0x50u);
  // Two bytes for a four-byte value must be refused by size, before the value is considered.
  uint16_t half = 0;
  EXPECT_EQ(s.EdsSetPropertyData(camera, 0x402, 0, sizeof half, &half), 0x64u);
  // The searched text stops before the value and the result, so a failed write attempt to this
  // setting would be caught too.
  for (const auto& call : driverCalls())
    EXPECT_EQ(call.find("gp_camera_set_single_config(autoexposuremode"), std::string::npos) << call;
}

}  // namespace
}  // namespace gp2test
