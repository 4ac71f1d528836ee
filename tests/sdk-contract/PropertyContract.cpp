// Camera settings as the plug-in reads, lists and writes them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ContractTest.h"

namespace edstest {
namespace {

class PropertyContract : public OpenCameraTest {
 protected:
  // The codes the camera offers for a setting. The description starts zeroed, so a call that fails
  // without filling it gives an empty list.
  std::vector<int32_t> listed(uint32_t id) {
    EdsPropertyDesc desc{};
    EXPECT_EQ(s.EdsGetPropertyDesc(camera, id, &desc), 0u) << std::hex << "0x" << id;
    return std::vector<int32_t>(desc.elements, desc.elements + desc.numElements);
  }
};

// The settings of a settings string: save-to, quality, white balance, colour
// space, ISO, metering, AF mode, Av, Tv, exposure compensation.
constexpr uint32_t kSettings[] = {0x0B,  0x100, 0x106, 0x10D, 0x402,
                                  0x403, 0x404, 0x405, 0x406, 0x407};

TEST_F(PropertyContract, SettingsReadAsFourByteCodesTheirListHolds) {
  for (uint32_t id : kSettings) {
    uint32_t type = 0, size = 0;
    ASSERT_EQ(s.EdsGetPropertySize(camera, id, 0, &type, &size), 0u) << std::hex << "0x" << id;
    EXPECT_EQ(size, 4u) << std::hex << "0x" << id;
    const uint32_t value = getU32(camera, id);
    const auto values = listed(id);
    // Reached after listed has run, so these two must still have a description; only the
    // membership check is skipped.
    if (id == 0x0B || id == 0x10D) continue;  // the library's own lists
    EXPECT_NE(std::find(values.begin(), values.end(), static_cast<int32_t>(value)), values.end())
        << std::hex << "0x" << id << " = 0x" << value << " is among its choices";
  }
}

TEST_F(PropertyContract, TextsAndTheBatteryReadAsThePluginAsksForThem) {
  char model[256] = {};
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x02, 0, sizeof model, model), 0u);
  EXPECT_EQ(std::strncmp(model, "Canon EOS", 9), 0) << model;
  const uint32_t battery = getU32(camera, 0x08);
  // 0xFFFFFFFF is accepted beside a percentage. The 0xDEADBEEF that getU32 starts from fits
  // neither, so a read that leaves it untouched fails here too.
  EXPECT_TRUE(battery <= 100 || battery == 0xFFFFFFFF) << battery;
}

TEST_F(PropertyContract, ListedValueIsWrittenReadBackAndReported) {
  const uint32_t before = getU32(camera, 0x402);
  const auto values = listed(0x402);
  // Skips 0 and the current value, so that the write is a real change to report. List entries are
  // signed and property values unsigned, hence the casts.
  const auto other = std::find_if(values.begin(), values.end(), [&](int32_t v) {
    return v != 0 && static_cast<uint32_t>(v) != before;
  });
  ASSERT_NE(other, values.end()) << "an ISO speed other than the current one";
  ASSERT_EQ(setU32(camera, 0x402, static_cast<uint32_t>(*other)), 0u);
  // Read back from the camera, since a write that returns 0 does not by itself show that the value
  // was taken.
  EXPECT_EQ(getU32(camera, 0x402), static_cast<uint32_t>(*other));
  EXPECT_EQ(awaitEvent('p', 0x101).kind, 'p') << "property event 0x101 after the change";
}

TEST_F(PropertyContract, ValueOutsideTheListIsRefusedAndChangesNothing) {
  const uint32_t before = getU32(camera, 0x405);
  EXPECT_EQ(setU32(camera, 0x405, 0x7F), 0x201Cu) << "Av 0x7F is no choice of any body";
  EXPECT_EQ(getU32(camera, 0x405), before);
  uint32_t value = 0;
  // The buffer is declared as 2 bytes for a 4-byte setting, which must be refused rather than cut
  // short.
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x405, 0, 2, &value), 0x64u) << "a short buffer";
}

}  // namespace
}  // namespace edstest
