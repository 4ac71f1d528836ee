// The camera list, the session and the handles through the fake libgphoto2.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "FakeLibrary.h"
#include "ModelProtocol.h"

namespace gp2test {
namespace {

using SessionTest = FakeBodyTest;

// Compares whole lines, so the arguments and the result after the arrow must match as well as the
// call's name.
bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(SessionTest, ListedCameraCarriesModelPortAndProtocol) {
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EdsBaseRef camera = firstCamera();
  EdsDeviceInfo info{};
  ASSERT_EQ(s.EdsGetDeviceInfo(camera, &info), 0u);
  EXPECT_STREQ(info.description, "Canon EOS 5D Mark III");
  EXPECT_STREQ(info.portName, "usb:001,004");
  EXPECT_EQ(info.subType, 1u);
  EXPECT_EQ(s.EdsRelease(camera), 0u);
}

// Needs no fake body, since the decision depends on the model text alone. The pairs show that a
// "(PTP mode)" suffix doesn't decide it: the 5D is older with or without it, while the 400D with
// it is newer. Names without EOS count as older.
TEST(ModelProtocolTest, EosBodiesBeforeTheEosExtensionsSpeakTheOlderProtocol) {
  const std::pair<const char*, bool> cases[] = {
      {"Canon EOS 5D Mark III", true},    {"Canon EOS 5D", false},
      {"Canon EOS 5D (PTP mode)", false}, {"Canon EOS 400D (PTP mode)", true},
      {"Canon EOS 30D", false},           {"Canon EOS R5", true},
      {"Canon EOS-1D Mark II", false},    {"Canon PowerShot G9", false},
      {"Directory Browse", false},
  };
  for (const auto& [model, newer] : cases)
    EXPECT_EQ(gp2::speaksNewerProtocol(model), newer) << model;
}

TEST_F(SessionTest, SessionOpensAndClosesTheDriverCamera) {
  EdsBaseRef camera = openCamera();
  EXPECT_EQ(s.openSessions(), 1);
  EXPECT_EQ(s.EdsCloseSession(camera), 0u);
  EXPECT_EQ(s.openSessions(), 0);
  EXPECT_EQ(s.EdsRelease(camera), 0u);
  const auto calls = driverCalls();
  EXPECT_TRUE(has(calls, "gp_camera_init(Canon EOS 5D Mark III, usb:001,004) -> 0"));
  EXPECT_TRUE(has(calls, "gp_camera_exit(usb:001,004) -> 0"));
  // The journal names each export and, below it, the driver calls it made.
  const auto lines = journal();
  // The second search starts at the export's own line, so a driver call logged earlier can't
  // satisfy it. The two leading spaces in the searched text mark a call made beneath an export.
  const auto opened =
      std::find(lines.begin(), lines.end(), "EdsOpenSession(camera#2) -> 0x00000000");
  ASSERT_NE(opened, lines.end());
  EXPECT_NE(std::find(opened, lines.end(), "  gp_camera_init(usb:001,004) -> 0"), lines.end());
}

TEST_F(SessionTest, ProcessEndingWithoutTerminateEndsCleanly) {
  // The body runs in a child process, so std::exit can run the static destructors there without
  // ending the test program. Exit code 0 shows that they coped with an SDK that was never
  // terminated.
  EXPECT_EXIT(
      {
        s.EdsInitializeSDK();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(SessionTest, DriverFailuresBecomeTheVendorCodes) {
  struct Case {
    int driverResult;
    EdsError expected;
  };
  // The mapping is not one to one: -110 and -10 both become 0x81.
  const Case cases[] = {{-110, 0x81}, {-10, 0x81}, {-7, 0xC4}, {-6, 0x50}, {-1, 0x02}};
  for (const Case& c : cases) {
    // The iso setting exists in the script, so the error comes from the scripted failure and not
    // from a missing setting. Each round closes, releases and terminates before the next script is
    // set, so the cases don't affect one another.
    useScript(R"({"cameras": [{"settings": {"iso": {"type": "radio", "value": "100"}}}],
                  "failures": [{"call": "gp_camera_get_single_config", "result": )" +
              std::to_string(c.driverResult) + "}]}");
    EdsBaseRef camera = openCamera();
    uint32_t iso = 0;
    EXPECT_EQ(s.EdsGetPropertyData(camera, 0x402, 0, 4, &iso), c.expected) << c.driverResult;
    EXPECT_EQ(s.EdsCloseSession(camera), 0u) << "the camera is still there";
    s.EdsRelease(camera);
    s.EdsTerminateSDK();
  }
}

// A body's first answers report every setting: the library's thread takes all
// that is pending in one go, each poll after the first without a wait, and the
// picture that follows is not held up behind them.
TEST_F(SessionTest, PendingEventsAreTakenInOneGoWithoutWaitsBetween) {
  auto script = nlohmann::json::parse(scriptText("eos-body.json"));
  script["cameras"][0]["changes_at_open"] = 300;
  useScript(script.dump());
  EdsBaseRef camera = openCamera();
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  const EdsBaseRef item = rec.waitFor('o', 0x208, 20000).item;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(rec.of('p').size(), 300u);
  int waited = 0, straight = 0;
  for (const std::string& line : journal()) {
    if (line.rfind("  gp_camera_wait_for_event(20) => GP_EVENT_UNKNOWN", 0) == 0) ++waited;
    if (line.rfind("  gp_camera_wait_for_event(0) => GP_EVENT_UNKNOWN", 0) == 0) ++straight;
  }
  EXPECT_EQ(waited + straight, 300);
  EXPECT_LE(waited, 3) << "a wait before each pending event";
  EXPECT_EQ(s.EdsRelease(item), 0u);
  EXPECT_EQ(s.EdsCloseSession(camera), 0u);
  EXPECT_EQ(s.EdsRelease(camera), 0u);
}

// The driver sleeps through any wait it is asked for, and the library is locked
// meanwhile (live view and every other call stand still): the library's thread
// never asks for one, and pauses between its cycles unlocked.
TEST_F(SessionTest, EventThreadNeverAsksTheDriverToWait) {
  auto script = nlohmann::json::parse(scriptText("eos-body.json"));
  script["cameras"][0]["changes_at_open"] = 2;
  useScript(script.dump());
  EdsBaseRef camera = openCamera();
  for (int i = 0; i < 500 && rec.of('p').size() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(rec.of('p').size(), 2u);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // cycles with nothing pending
  const auto calls = driverCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(),
                       "gp_camera_wait_for_event(PTP Property d103 changed) -> 0"),
            2);
  for (const std::string& call : calls)
    EXPECT_EQ(call.find("gp_camera_wait_for_event(waited"), std::string::npos) << call;
  EXPECT_EQ(s.EdsCloseSession(camera), 0u);
  EXPECT_EQ(s.EdsRelease(camera), 0u);
}

}  // namespace
}  // namespace gp2test
