// Scripted faults: the codes the camera layer reacts to, "fail k times then succeed", faults
// from a call on, faults of one property or one camera, and faults written in a scenario.
#include <gmock/gmock.h>

#include "SdkLib.h"

namespace sdktest {
namespace {

using ::testing::ElementsAreArray;

class FaultTest : public SdkTest {
 protected:
  // Makes one live view download into a fresh stream and returns its code, so callers can collect
  // a series of results. Both objects are released whether or not the download failed, so repeated
  // calls leave nothing behind.
  EdsError evf(EdsBaseRef camera) {
    EdsBaseRef stream = memoryStream(), image = nullptr;
    EXPECT_EQ(s.EdsCreateEvfImageRef(stream, &image), 0u);
    const EdsError r = s.EdsDownloadEvfImage(camera, image);
    if (r) {
      EXPECT_TRUE(streamBytes(stream).empty()) << "a failed download delivers nothing";
    }
    EXPECT_EQ(s.EdsRelease(image), 0u);
    EXPECT_EQ(s.EdsRelease(stream), 0u);
    return r;
  }
  // Reads the library's own count of pictures taken, which shows whether a command had an effect
  // and not just what it returned.
  uint64_t pictures() {
    uint64_t n = 0;
    EXPECT_EQ(s.EdsSimGetStats("pictures", &n), 0u);
    return n;
  }
};

class LiveViewFaultTest : public FaultTest, public ::testing::WithParamInterface<EdsError> {};

TEST_P(LiveViewFaultTest, LiveViewDownloadFailsWithTheScriptedCodeThenRecovers) {
  EdsBaseRef camera = openCamera();
  ASSERT_EQ(setU32(camera, 0x501, 1), 0u);
  ASSERT_EQ(setU32(camera, 0x500, 2), 0u);
  // The arguments are the call, the value to match (-1 for any), the result, the first call to
  // fail and how many fail. Starting at 2 for 2 calls, downloads 2 and 3 fail and 1 and 4 succeed.
  ASSERT_EQ(s.EdsSimSetFault("EdsDownloadEvfImage", -1, GetParam(), 2, 2), 0u);
  std::vector<EdsError> results;
  for (int i = 0; i < 4; ++i) results.push_back(evf(camera));
  EXPECT_THAT(results, ElementsAreArray({0u, GetParam(), GetParam(), 0u}));
  EXPECT_NE(journal().find("EdsDownloadEvfImage(camera#2, evf#"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Codes, LiveViewFaultTest,
                         ::testing::Values(0xA102u, 0x61u, 0x81u, 0xC1u, 0x02u));

TEST_F(FaultTest, ShutterRefusedTwiceThenAccepted) {
  load(R"({"cameras": [{"shutterDelayMs": 0}]})");
  EdsBaseRef camera = openCamera();
  saveToHost(camera);
  // Matches command 4 alone. Command 1 below neither fails nor uses up one of the two faults, so
  // the next three shutter commands give 0x81, 0x81 and 0.
  ASSERT_EQ(s.EdsSimSetFault("EdsSendCommand", 4, 0x81, 1, 2), 0u);
  EXPECT_EQ(s.EdsSendCommand(camera, 1, 0), 0u) << "another command is not matched";
  std::vector<EdsError> results;
  for (int i = 0; i < 3; ++i) results.push_back(s.EdsSendCommand(camera, 4, 3));
  EXPECT_THAT(results, ElementsAreArray({0x81u, 0x81u, 0u}));
  ASSERT_EQ(s.EdsSimWaitIdle(3000), 0u);
  // Three shutter commands were sent and two refused, so just the third may have taken a picture.
  EXPECT_EQ(pictures(), 1u) << "a refused command has no effect";
  EXPECT_EQ(s.EdsSendCommand(camera, 4, 0), 0u);
}

TEST_F(FaultTest, RefusedWritesOfOnePropertyLeaveItsValue) {
  EdsBaseRef camera = openCamera();
  // Here the match value is the property. The write to 0x501 passes and is not counted, so all
  // three faults are left for 0x500.
  ASSERT_EQ(s.EdsSimSetFault("EdsSetPropertyData", 0x500, 0xA005, 1, 3), 0u);
  EXPECT_EQ(setU32(camera, 0x501, 1), 0u) << "another property";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(setU32(camera, 0x500, 2), 0xA005u);
    // Reading is a different call and is not affected by the fault. It must still show the old
    // value 1, as a refused write changes nothing.
    EXPECT_EQ(getU32(camera, 0x500), 1u);
  }
  EXPECT_EQ(setU32(camera, 0x500, 2), 0u);
  EXPECT_EQ(getU32(camera, 0x500), 2u);
}

TEST_F(FaultTest, FaultFromACallOnLastsUntilCleared) {
  EdsBaseRef camera = openCamera();
  // A count of 0 means no end: calls 1 and 2 succeed, and from call 3 on each one fails until the
  // faults are cleared.
  ASSERT_EQ(s.EdsSimSetFault("EdsGetPropertyData", 0x104, 0x81, 3, 0), 0u);
  std::vector<uint8_t> info(4120);
  std::vector<EdsError> results;
  for (int i = 0; i < 6; ++i)
    results.push_back(s.EdsGetPropertyData(camera, 0x104, 0, 4120, info.data()));
  EXPECT_THAT(results, ElementsAreArray({0u, 0u, 0x81u, 0x81u, 0x81u, 0x81u}));
  ASSERT_EQ(s.EdsSimClearFaults(), 0u);
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x104, 0, 4120, info.data()), 0u);
}

// The first fault hits the second write of any property, once; the second hits each write of
// 0x402. Write 1 gets 0x201C, because the first fault is not yet due but has counted the call. On
// write 2 both apply and the one set earlier wins with 0x81. On write 3 the first is used up, so
// 0x201C returns. Write 4 is to 0x0B, which the second does not match.
TEST_F(FaultTest, FirstApplicableFaultWins) {
  EdsBaseRef camera = openCamera();
  ASSERT_EQ(s.EdsSimSetFault("EdsSetPropertyData", -1, 0x81, 2, 1), 0u);
  ASSERT_EQ(s.EdsSimSetFault("EdsSetPropertyData", 0x402, 0x201C, 1, 0), 0u);
  EXPECT_EQ(setU32(camera, 0x402, 0x50), 0x201Cu);
  EXPECT_EQ(setU32(camera, 0x402, 0x50), 0x81u);
  EXPECT_EQ(setU32(camera, 0x402, 0x50), 0x201Cu);
  EXPECT_EQ(setU32(camera, 0x0B, 2), 0u);
  EXPECT_NE(journal().find("EdsSetPropertyData(camera#2, 0x00000402, 0, 4=80) -> 0x00000081"),
            std::string::npos);
}

struct ScenarioFaultCase {
  const char* fault;
  std::vector<EdsError> results;  // of six shutter commands
};

class ScenarioFaultTest : public FaultTest,
                          public ::testing::WithParamInterface<ScenarioFaultCase> {};

TEST_P(ScenarioFaultTest, ScenarioScriptsFaultsOfACamera) {
  // The case supplies one fault object, and this wraps it in the fault list of a single camera.
  // The fault text must therefore be complete JSON, braces included.
  const std::string json =
      std::string(R"({"cameras": [{"shutterDelayMs": 0, "faults": [)") + GetParam().fault + "]}]}";
  load(json.c_str());
  EdsBaseRef camera = openCamera();
  std::vector<EdsError> results;
  for (int i = 0; i < 6; ++i) results.push_back(s.EdsSendCommand(camera, 4, 0));
  EXPECT_EQ(results, GetParam().results) << GetParam().fault;
}

// Six commands with value 4 are sent per row. "first": 2 fails calls 1 and 2, "nth": 3 just call
// 3, "from": 5 calls 5 and 6, and "from": 2 with "count": 2 calls 2 and 3. "match": 0 never
// applies to command 4. The result may be a hex string or a number, 129 being 0x81.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScenarioFaultTest,
    ::testing::Values(
        ScenarioFaultCase{R"({"call": "EdsSendCommand", "match": 4, "result": "0x81", "first": 2})",
                          {0x81, 0x81, 0, 0, 0, 0}},
        ScenarioFaultCase{R"({"call": "EdsSendCommand", "result": 129, "nth": 3})",
                          {0, 0, 0x81, 0, 0, 0}},
        ScenarioFaultCase{R"({"call": "EdsSendCommand", "result": "0x81", "from": 5})",
                          {0, 0, 0, 0, 0x81, 0x81}},
        ScenarioFaultCase{R"({"call": "EdsSendCommand", "result": "0x81", "from": 2, "count": 2})",
                          {0, 0x81, 0x81, 0, 0, 0}},
        ScenarioFaultCase{R"({"call": "EdsSendCommand", "match": 0, "result": "0x81"})",
                          {0, 0, 0, 0, 0, 0}}));

TEST_F(FaultTest, FaultsOfOneCameraSpareTheOther) {
  load(R"({"cameras": [{"model": "Canon EOS A"},
                       {"model": "Canon EOS B", "faults": [
                         {"call": "EdsGetDeviceInfo", "result": "0x81"},
                         {"call": "EdsCreateMemoryStream", "result": "0x02", "first": 1}]}]})");
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EdsBaseRef list = nullptr, a = nullptr, b = nullptr;
  ASSERT_EQ(s.EdsGetCameraList(&list), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(list, 0, &a), 0u);
  // Child order follows the scenario, so index 1 is the camera that has the faults.
  ASSERT_EQ(s.EdsGetChildAtIndex(list, 1, &b), 0u);
  EdsDeviceInfo info{};
  EXPECT_EQ(s.EdsGetDeviceInfo(a, &info), 0u);
  EXPECT_STREQ(info.description, "Canon EOS A");
  EXPECT_EQ(s.EdsGetDeviceInfo(b, &info), 0x81u);
  EdsBaseRef stream = nullptr;
  // This call has no camera argument, so a fault listed under the second camera applies to it all
  // the same.
  EXPECT_EQ(s.EdsCreateMemoryStream(0, &stream), 0x02u) << "a call of no camera counts for any";
  EXPECT_EQ(s.EdsRelease(list), 0u);
}

TEST_F(FaultTest, ReleaseAndInitialiseCanFailToo) {
  // Faults can be set before the library is started, which is what makes a failing initialise
  // possible. The fault covers one call, so the retry succeeds.
  ASSERT_EQ(s.EdsSimSetFault("EdsInitializeSDK", -1, 0x02, 1, 1), 0u);
  EXPECT_EQ(s.EdsInitializeSDK(), 0x02u);
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EdsBaseRef list = nullptr;
  ASSERT_EQ(s.EdsGetCameraList(&list), 0u);
  ASSERT_EQ(s.EdsSimSetFault("EdsRelease", -1, 0x61, 1, 1), 0u);
  // A scripted failure must keep the reference in place; the same handle is still valid, and the
  // next release is the one that frees it.
  EXPECT_EQ(s.EdsRelease(list), 0x61u);
  EXPECT_EQ(live("list"), 1u) << "the failed release released nothing";
  EXPECT_EQ(s.EdsRelease(list), 0u);
  EXPECT_EQ(live("list"), 0u);
}

TEST_F(FaultTest, BadFaultRequestsAreRefused) {
  EXPECT_EQ(s.EdsSimSetFault(nullptr, -1, 1, 1, 0), 0x60u);
  EXPECT_EQ(s.EdsSimSetFault("EdsRelease", -1, 1, 0, 0), 0x60u);
  // Refers to the request just above, whose first call is 0. The scenario loader below must refuse
  // "from": 0 in the same way.
  EXPECT_EQ(lastError(), "calls count from 1");
  EXPECT_EQ(
      s.EdsSimLoadScenarioText(R"({"faults": [{"call": "EdsRelease", "result": 1, "from": 0}]})"),
      0x60u);
}

}  // namespace
}  // namespace sdktest
