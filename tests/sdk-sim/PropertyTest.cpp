// Camera properties: size and type, reads, writes the camera accepts or refuses, the lists of
// allowed values, the events a change raises, and the two protocol generations.
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "SdkLib.h"

namespace sdktest {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Drives the camera's properties through the library's exported calls and compares result codes,
// sizes and bytes with fixed expectations. Tables of cases feed the parameterised tests, and
// single tests cover what needs several steps on one camera. A write is judged by its result and
// then by reading the value back, so a refusal must also leave the old value in place. Expected
// values are those of the default camera unless load() has put another scenario in place, which
// has to happen before openCamera(). Events are recorded in rec from another thread, so they are
// examined only after EdsSimWaitIdle has returned.
class PropertyTest : public SdkTest {};

// One property with the type code and byte size the camera must report for it. Sizes of text
// include the NUL and follow the text the default camera holds: "1.2.3" gives 6 and "Simulated
// Owner" gives 16.
struct SizeCase {
  uint32_t id;
  uint32_t type;
  uint32_t size;
};

class PropertySizeTest : public SdkTest, public ::testing::WithParamInterface<SizeCase> {};

// The buffer and both reads use the size the library reported, not the one in the table, because
// that is how a caller would use the pair of calls.
TEST_P(PropertySizeTest, ReportsTypeAndSizeAndReadsThatMuch) {
  const SizeCase& c = GetParam();
  EdsBaseRef camera = openCamera();
  uint32_t type = 0, size = 0;
  ASSERT_EQ(s.EdsGetPropertySize(camera, c.id, 0, &type, &size), 0u);
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(size, c.size);
  // The eight extra bytes are a guard. The pattern 0xEE just behind the value must survive the
  // read.
  std::vector<uint8_t> buffer(size + 8, 0xEE);
  EXPECT_EQ(s.EdsGetPropertyData(camera, c.id, 0, size, buffer.data()), 0u);
  EXPECT_EQ(buffer[size], 0xEE) << "nothing written past the size";
  // A one-byte property would turn the short read into a read of zero bytes, which is a different
  // question, so the check needs at least two bytes.
  if (size > 1) {
    EXPECT_EQ(s.EdsGetPropertyData(camera, c.id, 0, size - 1, buffer.data()), 0x64u) << "too small";
  }
}

// Sizes of structured values are whole 32-bit words: 0x06 is seven words (28 bytes), 0x108 two and
// 0x115 six. The 4120 bytes of 0x104 are 1030 words: five leading words, 128 points of eight words
// and one trailing word, 5 + 1024 + 1. The focus tests below index into that layout.
INSTANTIATE_TEST_SUITE_P(
    Camera, PropertySizeTest,
    ::testing::Values(SizeCase{0x04, 2, 16}, SizeCase{0x06, 23, 28}, SizeCase{0x07, 2, 6},
                      SizeCase{0x08, 9, 4}, SizeCase{0x0B, 9, 4}, SizeCase{0x15, 2, 11},
                      SizeCase{0x100, 9, 4}, SizeCase{0x104, 14, 4120}, SizeCase{0x106, 8, 4},
                      SizeCase{0x107, 9, 4}, SizeCase{0x108, 30, 8}, SizeCase{0x10D, 9, 4},
                      SizeCase{0x114, 9, 4}, SizeCase{0x115, 30, 24}, SizeCase{0x400, 9, 4},
                      SizeCase{0x401, 9, 4}, SizeCase{0x402, 9, 4}, SizeCase{0x403, 9, 4},
                      SizeCase{0x404, 9, 4}, SizeCase{0x405, 9, 4}, SizeCase{0x406, 9, 4},
                      SizeCase{0x407, 9, 4}, SizeCase{0x40A, 9, 4}, SizeCase{0x500, 9, 4},
                      SizeCase{0x501, 9, 4}, SizeCase{0x502, 8, 4}, SizeCase{0x504, 9, 4},
                      SizeCase{0x507, 9, 4}, SizeCase{0x508, 21, 8}, SizeCase{0x50E, 9, 4},
                      SizeCase{0x510, 9, 4}));

// A buffer larger than the value is accepted, unlike one that is too small. The three sizes are
// fixed ones, so no size is asked for first.
TEST_F(PropertyTest, TextPropertiesReadIntoTheLayersLargeBuffers) {
  EdsBaseRef camera = openCamera();
  char owner[256], firmware[256], body[2001];
  // Filling with a non-zero byte makes the check of owner[255] meaningful, because the zero there
  // can then only come from the read.
  std::memset(owner, 'x', sizeof owner);
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x04, 0, 256, owner), 0u);
  EXPECT_STREQ(owner, "Simulated Owner");
  EXPECT_EQ(owner[255], 0) << "the rest of the buffer is cleared";
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x07, 0, 256, firmware), 0u);
  EXPECT_STREQ(firmware, "1.2.3");
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x15, 0, 2001, body), 0u);
  EXPECT_STREQ(body, "0123456789");
}

// The words are sent as raw 32-bit values, so the size of the write is four times their number.
// After a refusal readBack is the value the camera had before. After a success it is normally the
// first word written, but the camera may store another code for it.
struct WriteCase {
  const char* what;
  uint32_t id;
  std::vector<int32_t> words;
  EdsError result;
  int32_t readBack;  // first word read afterwards
};

class PropertyWriteTest : public SdkTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(PropertyWriteTest, CameraAcceptsOnlyWhatItOffers) {
  const WriteCase& c = GetParam();
  EdsBaseRef camera = openCamera();
  EXPECT_EQ(s.EdsSetPropertyData(camera, c.id, 0, static_cast<uint32_t>(c.words.size() * 4),
                                 c.words.data()),
            c.result)
      << c.what;
  // Two words are enough for the eight bytes of 0x108. A four-byte property fills only the first,
  // and only the first is compared.
  int32_t back[2] = {};
  ASSERT_EQ(s.EdsGetPropertyData(camera, c.id, 0, sizeof back, back), 0u);
  EXPECT_EQ(back[0], c.readBack) << c.what;
}

// The wrong-size case sends {2, 0}, eight bytes to a four-byte property, and is refused with 0x64
// although 2 alone would be accepted. The bulb case writes 0x04 and reads 0x0C, so the camera
// translates that code. For 0x108 both ends of the range are accepted in {9, -9}, while the 10 in
// {10, 0} is enough to refuse the pair.
INSTANTIATE_TEST_SUITE_P(
    Camera, PropertyWriteTest,
    ::testing::Values(WriteCase{"save to host", 0x0B, {2}, 0, 2},
                      WriteCase{"save-to not offered", 0x0B, {4}, 0x201C, 1},
                      WriteCase{"wrong size", 0x0B, {2, 0}, 0x64, 1},
                      WriteCase{"read only", 0x08, {49}, 0xA005, 80},
                      WriteCase{"ISO 3200", 0x402, {0x70}, 0, 0x70},
                      WriteCase{"ISO between listed codes", 0x402, {0x71}, 0x201C, 0x48},
                      WriteCase{"Av f/8", 0x405, {0x38}, 0, 0x38},
                      WriteCase{"Tv bulb as the layer writes it", 0x406, {0x04}, 0, 0x0C},
                      WriteCase{"exposure -1/3", 0x407, {0xFD}, 0, 0xFD},
                      WriteCase{"kelvin 5600", 0x107, {5600}, 0, 5600},
                      WriteCase{"kelvin not on the list", 0x107, {5650}, 0x201C, 5200},
                      WriteCase{"custom white balance has no code", 0x106, {7}, 0x201C, 0},
                      WriteCase{"live-view AF multi refused", 0x50E, {3}, 0x201C, 0},
                      WriteCase{"output to the computer", 0x500, {2}, 0, 2},
                      WriteCase{"recording start", 0x510, {4}, 0, 4},
                      WriteCase{"recording code not offered", 0x510, {1}, 0x201C, 0},
                      WriteCase{"shift inside -9..9", 0x108, {9, -9}, 0, 9},
                      WriteCase{"shift outside", 0x108, {10, 0}, 0x201C, 0},
                      WriteCase{"picture style monochrome", 0x114, {0x86}, 0, 0x86},
                      WriteCase{"zoom x5", 0x507, {5}, 0, 5},
                      WriteCase{"zoom x2 not offered", 0x507, {2}, 0x201C, 1}));

// The size passed to the write counts the NUL: 31 characters are 32 bytes and fit, 32 characters
// are 33 bytes and do not.
TEST_F(PropertyTest, OwnerNameOf31CharactersFitsAndLongerDoesNot) {
  EdsBaseRef camera = openCamera();
  const std::string name31(31, 'a'), name32(32, 'b');
  EXPECT_EQ(s.EdsSetPropertyData(camera, 0x04, 0, 32, name31.c_str()), 0u);
  EXPECT_EQ(s.EdsSetPropertyData(camera, 0x04, 0, 33, name32.c_str()), 0x64u);
  char buffer[256] = {};
  // Reading after the refused write shows that the longer name did not replace the first one, not
  // even in part.
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x04, 0, 256, buffer), 0u);
  EXPECT_EQ(std::string(buffer), name31);
  uint32_t type = 0, size = 0;
  // The reported size follows the stored text, 31 characters and a NUL, where the default owner
  // gave 16. A caller must not keep a size from before a write.
  ASSERT_EQ(s.EdsGetPropertySize(camera, 0x04, 0, &type, &size), 0u);
  EXPECT_EQ(size, 32u);
  // Four bytes are well inside the limit, so the refusal can only come from the absent terminator.
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(s.EdsSetPropertyData(camera, 0x04, 0, 4, unterminated), 0x64u)
      << "text without its NUL";
}

// The refused value has month 13. It is written after the good one, so the final read also proves
// that a refused date changes none of the seven words.
TEST_F(PropertyTest, DateAndTimeIsSevenWordsAndChecked) {
  EdsBaseRef camera = openCamera();
  const uint32_t good[7] = {2026, 12, 24, 18, 30, 5, 250};
  const uint32_t bad[7] = {2026, 13, 24, 18, 30, 5, 0};
  ASSERT_EQ(s.EdsSetPropertyData(camera, 0x06, 0, 28, good), 0u);
  EXPECT_EQ(s.EdsSetPropertyData(camera, 0x06, 0, 28, bad), 0x201Cu);
  uint32_t back[7] = {};
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x06, 0, 28, back), 0u);
  EXPECT_EQ(std::vector<uint32_t>(back, back + 7), std::vector<uint32_t>(good, good + 7));
}

// The session is opened by hand here, because the first read needs a camera reference that has no
// session yet.
TEST_F(PropertyTest, CallsWithoutSessionParamOrPropertyFail) {
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EdsBaseRef list = nullptr, camera = nullptr;
  ASSERT_EQ(s.EdsGetCameraList(&list), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(list, 0, &camera), 0u);
  uint32_t v = 0, type = 0, size = 0;
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x08, 0, 4, &v), 0x2003u) << "no session yet";
  ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x08, 1, 4, &v), 0x60u) << "param must be 0";
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x0999, 0, 4, &v), 0x50u);
  EXPECT_EQ(s.EdsGetPropertySize(camera, 0x10F, 0, &type, &size), 0x50u)
      << "no photo effect on a newer camera";
  // The temporary vector lives until the end of the full expression, so its storage is valid for
  // the whole call.
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x50A, 0, 4096, std::vector<char>(4096).data()), 0x50u)
      << "the histogram belongs to a live-view image";
  EXPECT_EQ(s.EdsRelease(list), 0u);
}

TEST_F(PropertyTest, ChangedValuesRaisePropertyEventsAndUnchangedOnesDoNot) {
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  // The write succeeds although nothing changes, so a result of 0 does not promise an event.
  ASSERT_EQ(setU32(camera, 0x402, 0x48), 0u);  // the value it has
  // Without this wait an empty recorder could simply mean that the event had not been delivered
  // yet.
  ASSERT_EQ(s.EdsSimWaitIdle(2000), 0u);
  EXPECT_TRUE(rec.of('p').empty());
  ASSERT_EQ(setU32(camera, 0x402, 0x50), 0u);
  ASSERT_EQ(s.EdsSimWaitIdle(2000), 0u);
  ASSERT_EQ(rec.of('p').size(), 1u);
  EXPECT_EQ(rec.of('p')[0].code, 0x101u);
  EXPECT_NE(rec.of('p')[0].thread, std::this_thread::get_id());
  ASSERT_EQ(setU32(camera, 0x400, 0x02), 0u);  // shooting mode: the lists change too
  ASSERT_EQ(s.EdsSimWaitIdle(2000), 0u);
  // The recorder has not been cleared, so the list still starts with the 0x101 of the ISO write.
  // The mode change adds 0x102 and then 0x101, in that order.
  std::vector<uint32_t> codes;
  for (const auto& e : rec.of('p')) codes.push_back(e.code);
  EXPECT_EQ(codes, (std::vector<uint32_t>{0x101, 0x102, 0x101}));
  // Clearing here makes the last check speak of the refused write alone.
  rec.clear();
  EXPECT_EQ(setU32(camera, 0x402, 0x71), 0x201Cu);
  ASSERT_EQ(s.EdsSimWaitIdle(2000), 0u);
  EXPECT_TRUE(rec.of('p').empty()) << "a refused write changes nothing";
}

// Samples that must or must not be in the list of allowed values. They are not the complete list,
// so a value in neither vector is left open.
struct DescCase {
  uint32_t id;
  std::vector<int32_t> contains;
  std::vector<int32_t> lacks;
};

class PropertyDescTest : public SdkTest, public ::testing::WithParamInterface<DescCase> {};

// The list is checked from two sides: against the samples, and by writing every listed value back
// to the same camera.
TEST_P(PropertyDescTest, ListsTheValuesTheCameraAccepts) {
  const DescCase& c = GetParam();
  EdsBaseRef camera = openCamera();
  EdsPropertyDesc desc;
  // The pattern makes sure that the fields checked below were filled by the call. An untouched
  // access field would read 0x55555555, not 1.
  std::memset(&desc, 0x55, sizeof desc);
  ASSERT_EQ(s.EdsGetPropertyDesc(camera, c.id, &desc), 0u);
  EXPECT_EQ(desc.access, 1);
  ASSERT_GT(desc.numElements, 0);
  // The count is bounded before it serves as the end of a pointer range over the elements.
  ASSERT_LE(desc.numElements, 128);
  const std::vector<int32_t> values(desc.elements, desc.elements + desc.numElements);
  for (int32_t v : c.contains) EXPECT_THAT(values, Contains(v)) << std::hex << c.id;
  for (int32_t v : c.lacks) EXPECT_THAT(values, Not(Contains(v))) << std::hex << c.id;
  // Every listed value is accepted by a write.
  for (int32_t v : values) EXPECT_EQ(setU32(camera, c.id, static_cast<uint32_t>(v)), 0u) << v;
}

// Absence from a list does not always mean that a write is refused: 0x406 lacks 0x04, yet the
// write test has that code accepted and stored as the listed 0x0C. For 0x106 the two agree, since
// 7 is neither listed nor accepted. The 0x00130000 missing from 0x100 is the value the older
// protocol uses.
INSTANTIATE_TEST_SUITE_P(
    Camera, PropertyDescTest,
    ::testing::Values(
        DescCase{0x100, {0x0013FF0F, 0x0113FF0F, 0x0012FF0F, 0x00640F0F, 0x00640013}, {0x00130000}},
        DescCase{0x400, {0x0, 0x1, 0x2, 0x3, 0x9}, {0x7}},
        DescCase{0x405, {0x20, 0x23, 0x25, 0x28, 0x50}, {0x08, 0x70}},
        DescCase{0x406, {0x0C, 0x10, 0x13, 0x15, 0x70}, {0x04}},
        DescCase{0x407, {0x0, 0x3, 0x5, 0x18, 0xFD, 0xE8}, {0x28}},
        DescCase{0x402, {0x0, 0x48, 0x4B, 0x70, 0x78, 0x80}, {0x40, 0x71}},
        DescCase{0x403, {1, 3, 4, 5}, {0, 2}}, DescCase{0x106, {0, 1, 2, 3, 4, 5, 6, 8, 9}, {7}},
        DescCase{0x10D, {1, 2}, {0}}));

// Having no list is not an error: the call succeeds with zero elements. A property the camera does
// not have fails with 0x50 instead, and a read-only one succeeds with access 0.
TEST_F(PropertyTest, PropertyWithoutListDescribesNoValues) {
  EdsBaseRef camera = openCamera();
  EdsPropertyDesc desc{};
  ASSERT_EQ(s.EdsGetPropertyDesc(camera, 0x04, &desc), 0u);
  EXPECT_EQ(desc.numElements, 0);
  EXPECT_EQ(s.EdsGetPropertyDesc(camera, 0x10F, &desc), 0x50u);
  ASSERT_EQ(s.EdsGetPropertyDesc(camera, 0x08, &desc), 0u);
  EXPECT_EQ(desc.access, 0) << "read only";
}

TEST_F(PropertyTest, OlderProtocolCameraHasItsOwnCodingAndProperties) {
  load(R"({"cameras": [{"model": "Canon EOS 40D", "newProtocol": false, "liveView": false}]})");
  EdsBaseRef camera = openCamera();
  EdsDeviceInfo info{};
  ASSERT_EQ(s.EdsGetDeviceInfo(camera, &info), 0u);
  EXPECT_EQ(info.subType, 0u);
  EXPECT_STREQ(info.description, "Canon EOS 40D");
  EXPECT_EQ(getU32(camera, 0x100), 0x00130000u)
      << "large fine without the 0xFF0F of the newer coding";
  // This value is on the list of a newer camera, so the refusal shows that the two codings are
  // kept apart.
  EXPECT_EQ(setU32(camera, 0x100, 0x0013FF0F), 0x201Cu);
  EXPECT_EQ(setU32(camera, 0x100, 0x00240000), 0u) << "RAW in the older coding";
  // The default camera answers 0x50 for this property, so a caller has to find out per camera
  // whether it exists.
  EXPECT_EQ(setU32(camera, 0x10F, 5), 0u) << "photo effect black and white";
  EXPECT_EQ(setU32(camera, 0x10F, 1), 0x201Cu);
  uint32_t v = 0;
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x510, 0, 4, &v), 0x50u) << "no movie recording";
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x500, 0, 4, &v), 0x50u) << "no live view";
}

// Numbers may be given as JSON numbers or as hexadecimal text. An empty "allowed" removes the list
// but keeps the value, "writable": false keeps the value readable, and null removes the whole
// property. An entry can also add a property that the default camera lacks, as 0x10F does here.
TEST_F(PropertyTest, ScenarioOverridesValuesListsAndAccess) {
  load(R"({"cameras": [{"battery": "0xFFFFFFFF", "properties": {
      "0x405": {"value": "0x38", "allowed": []},
      "0x402": {"writable": false},
      "0x10F": {"value": 0, "allowed": [0, 5]},
      "0x115": null}}]})");
  EdsBaseRef camera = openCamera();
  EXPECT_EQ(getU32(camera, 0x08), 0xFFFFFFFFu);
  EXPECT_EQ(getU32(camera, 0x405), 0x38u);
  EdsPropertyDesc desc{};
  ASSERT_EQ(s.EdsGetPropertyDesc(camera, 0x405, &desc), 0u);
  EXPECT_EQ(desc.numElements, 0) << "a camera that lists no apertures";
  // The same write of 0x50 succeeds on the default camera, so the refusal comes from the access
  // setting and not from the value.
  EXPECT_EQ(setU32(camera, 0x402, 0x50), 0xA005u);
  EXPECT_EQ(setU32(camera, 0x10F, 5), 0u);
  int32_t params[6];
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x115, 0, 24, params), 0x50u);
}

TEST_F(PropertyTest, FocusInformationShowsThePointsAndWhetherTheyAreSharp) {
  EdsBaseRef camera = openCamera();
  // The words of point i start at 5 + i * 8. Bit 0 of its third word says whether it is sharp, and
  // its sixth word is the width, so for point 0 those are info[7] and info[10].
  std::vector<uint32_t> info(4120 / 4);
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x104, 0, 4120, info.data()), 0u);
  EXPECT_EQ(info[2], 5760u);
  EXPECT_EQ(info[3], 3840u);
  const uint32_t count = info[4];
  ASSERT_GT(count, 0u);
  ASSERT_LE(count, 128u);
  // The buffer is captured by reference, so the same lambda counts the sharp points of whatever
  // was read last.
  auto justFocus = [&] {
    int sharp = 0;
    for (uint32_t i = 0; i < count; ++i) sharp += info[5 + i * 8 + 2] & 1;
    return sharp;
  };
  EXPECT_EQ(justFocus(), 0);
  ASSERT_EQ(setU32(camera, 0x501, 1), 0u);
  ASSERT_EQ(setU32(camera, 0x500, 2), 0u);
  ASSERT_EQ(s.EdsSendCommand(camera, 0x102, 1), 0u);
  // The first read was a snapshot. The result of the focus command is visible only after the
  // property is read again.
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x104, 0, 4120, info.data()), 0u);
  EXPECT_EQ(justFocus(), 1);
  for (uint32_t i = 0; i < count; ++i) EXPECT_GT(info[5 + i * 8 + 5], 0u) << "point width";
}

class FocusPointCountTest : public SdkTest, public ::testing::WithParamInterface<int> {};

// The count word is not limited but the points are: with 200 the camera reports 200 and fills 128.
// Whoever reads the structure must cap the count before walking the points.
TEST_P(FocusPointCountTest, FocusInformationFillsAtMost128Points) {
  const std::string json = R"({"cameras": [{"focusPoints": )" + std::to_string(GetParam()) + "}]}";
  load(json.c_str());
  EdsBaseRef camera = openCamera();
  // The pattern tells zeros written by the call from words it left alone. With 9 points, points 9
  // to 127 must really be cleared.
  std::vector<uint32_t> info(4120 / 4, 0xEEEEEEEE);
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x104, 0, 4120, info.data()), 0u);
  EXPECT_EQ(info[4], uint32_t(GetParam())) << "the count the camera reports";
  const int filled = std::min(GetParam(), 128);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(info[5 + i * 8], i < filled ? 1u : 0u) << "point " << i;
  // Index 1029 is 5 + 128 * 8, exactly where a 129th point would begin, so this word would show
  // points running past the end.
  EXPECT_EQ(info[1029], 0u) << "the trailing word";
}

// No point, a few, exactly the capacity and more than the capacity.
INSTANTIATE_TEST_SUITE_P(Counts, FocusPointCountTest, ::testing::Values(0, 9, 128, 200));

}  // namespace
}  // namespace sdktest
