// Live view, focus and the UI lock through the fake body.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "FakeLibrary.h"

namespace gp2test {
namespace {

// Checks live view frames, lens drive, zoom and the UI lock by comparing the library's answers
// with the fake driver's settings and call log. Live view is started through two properties, after
// which each frame is fetched into a new memory stream through an image object. Tests that script
// preview failures or remove settings load the changed script and open the session again before
// they start live view, since the state under test belongs to that session.
class LiveViewTest : public OpenBodyTest {
 protected:
  void startLiveView() {
    ASSERT_EQ(setU32(camera, 0x501, 1), 0u);
    ASSERT_EQ(setU32(camera, 0x500, 2), 0u);
  }
  // The caller's bytes change only on success, so after a failed frame they still hold the earlier
  // picture. Image and stream are released on both paths, the image first because it was made from
  // the stream.
  EdsError frame(std::vector<uint8_t>& bytes) {
    EdsBaseRef stream = memoryStream();
    EdsBaseRef evf = nullptr;
    EXPECT_EQ(s.EdsCreateEvfImageRef(stream, &evf), 0u);
    const EdsError r = s.EdsDownloadEvfImage(camera, evf);
    if (r == 0) bytes = streamBytes(stream);
    EXPECT_EQ(s.EdsRelease(evf), 0u);
    EXPECT_EQ(s.EdsRelease(stream), 0u);
    return r;
  }
  // The whole line must match, with its result, so a call the driver refused does not count. It
  // may stand anywhere in the log, not just at the end.
  bool driverWasAsked(const std::string& call) {
    const auto calls = driverCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

// The same 0xA102 answers a frame before the start and after the stop.
TEST_F(LiveViewTest, OutputDeviceStartsAndStopsTheViewfinder) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(frame(bytes), 0xA102u) << "not started";
  startLiveView();
  EXPECT_EQ(setting("viewfinder"), "1");
  ASSERT_EQ(frame(bytes), 0u);
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  // A second buffer keeps the first frame, so that the two can be compared.
  std::vector<uint8_t> second;
  ASSERT_EQ(frame(second), 0u);
  EXPECT_NE(bytes, second) << "each frame is a new preview";
  EXPECT_EQ(getU32(camera, 0x500), 2u);
  ASSERT_EQ(setU32(camera, 0x500, 0), 0u);
  EXPECT_EQ(setting("viewfinder"), "0");
  EXPECT_EQ(frame(bytes), 0xA102u);
  EXPECT_EQ(setU32(camera, 0x500, 4), 0x60u);
  // The camera is still open at this point, so exactly one live handle is expected; a leaked
  // stream or image would show up beside it.
  ASSERT_EQ(s.EdsTerminateSDK(), 0u);
  EXPECT_EQ(journalOf("EdsTerminateSDK").back(),
            "EdsTerminateSDK() -> 0x00000000 => [live camera=1]")
      << "the evf images gave their streams back";
}

// A busy body skips the frame (the driver waited for one already); live view goes on.
TEST_F(LiveViewTest, BusyPreviewSkipsTheFrame) {
  const std::string body = scriptText("eos-body.json");
  useScript(
      body.substr(0, body.rfind('}')) +
      R"(, "failures": [{"call": "gp_camera_capture_preview", "result": -110, "count": 1}]})");
  s.EdsCloseSession(camera);
  ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  startLiveView();
  std::vector<uint8_t> bytes;
  // The scripted -110 becomes 0xA102 here, though the capture commands turn it into 0x81. It
  // counts once, so the next frame succeeds without a restart.
  EXPECT_EQ(frame(bytes), 0xA102u);
  EXPECT_EQ(frame(bytes), 0u);
}

// The driver tells "not ready" (0xA102) after its own wait only in its log
// (the result is the generic -1). Frames after the first are asked for without
// the log, which the driver formats at great cost once anybody listens: a
// failure then is asked for once more with it, and only that answer counts.
TEST_F(LiveViewTest, NotReadyIsToldFromTheDriversLogWhereverItComes) {
  const std::string notReady =
      "'ptp_canon_eos_get_viewfinder_image (params , &data, &size)' failed: get_viewfinder_image "
      "failed (0xa102: PTP Object Not Ready)";
  const std::string generalError =
      "'ptp_canon_eos_get_viewfinder_image (params , &data, &size)' failed: get_viewfinder_image "
      "failed (0x2002: PTP General Error)";
  struct Case {
    const char* what;
    // Previews are counted from 1: from 3 with count 2 makes the third and the fourth fail.
    int from, count;  // of the driver's previews
    // A reference to one of the two strings above, which must outlive the table.
    const std::string& log;
    std::vector<EdsError> frames;  // the answers, one a frame
    int heardByLog;                // previews asked for with the log listened to
  };
  // Take the second row: preview 1 is heard by the log and preview 2 is not. Preview 3 fails
  // unheard, so the same frame asks again as preview 4, heard, and answers 0xA102. The next frame
  // is preview 5, still heard because the last one failed, and preview 6 is unheard again. That
  // makes five frames and three heard previews (1, 4 and 5). In the fourth row the repeated
  // question succeeds, so the caller sees no failure at all.
  const Case cases[] = {
      {"not ready at the first frame", 1, 1, notReady, {0xA102, 0, 0}, 2},
      {"not ready once frames came", 3, 2, notReady, {0, 0, 0xA102, 0, 0}, 3},
      {"not ready in a row", 3, 3, notReady, {0, 0, 0xA102, 0xA102, 0}, 4},
      {"ready again for the second question", 3, 1, notReady, {0, 0, 0, 0}, 2},
      {"another failure", 3, 2, generalError, {0, 0, 0x02, 0, 0}, 3},
  };
  const std::string body = scriptText("eos-body.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const nlohmann::json failure = {{"call", "gp_camera_capture_preview"},
                                    {"result", -1},
                                    {"from", c.from},
                                    {"count", c.count},
                                    {"log", c.log}};
    // Each case loads its own script and starts a new session, because the numbers in the table
    // count from its first preview.
    s.EdsCloseSession(camera);
    useScript(body.substr(0, body.rfind('}')) + R"(, "failures": [)" + failure.dump() + "]}");
    ASSERT_EQ(s.EdsOpenSession(camera), 0u);
    startLiveView();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < c.frames.size(); ++i)
      EXPECT_EQ(frame(bytes), c.frames[i]) << "frame " << i + 1;
    EXPECT_EQ(s.callsHeardByLog("gp_camera_capture_preview"), c.heardByLog);
  }
  // One journal covers the cases of this test, so the text is searched as a whole.
  const std::string j = readText(dir.filePath(QStringLiteral("journal.txt")));
  EXPECT_NE(j.find("(0x2002: PTP General Error)"), std::string::npos)
      << "the other failure's reason is journaled";
}

TEST_F(LiveViewTest, FocusDrivesTheLensThroughTheDriver) {
  EXPECT_EQ(s.EdsSendCommand(camera, 0x103, 2), 0xA102u) << "live view is off";
  startLiveView();
  // The low digits give the step size and 0x8000 turns the direction: 1 is "Near 1" and 0x8001 is
  // "Far 1".
  const std::pair<int32_t, const char*> steps[] = {
      {1, "Near 1"}, {2, "Near 2"}, {3, "Near 3"}, {0x8001, "Far 1"}, {0x8003, "Far 3"}};
  for (const auto& [param, choice] : steps) {
    ASSERT_EQ(s.EdsSendCommand(camera, 0x103, param), 0u) << choice;
    EXPECT_TRUE(driverWasAsked(std::string("gp_camera_set_single_config(manualfocusdrive=") +
                               choice + ") -> 0"))
        << choice;
  }
  EXPECT_EQ(s.EdsSendCommand(camera, 0x103, 4), 0x60u);
  ASSERT_EQ(s.EdsSendCommand(camera, 0x102, 1), 0u);
  EXPECT_TRUE(driverWasAsked("gp_camera_set_single_config(autofocusdrive=1) -> 0"));
  // Stopping autofocus is a write of 1 to a setting of its own, not a 0 written to autofocusdrive.
  ASSERT_EQ(s.EdsSendCommand(camera, 0x102, 0), 0u);
  EXPECT_TRUE(driverWasAsked("gp_camera_set_single_config(cancelautofocus=1) -> 0"));
  EXPECT_EQ(s.EdsSendCommand(camera, 1, 0), 0u) << "the shut-down timer";
}

TEST_F(LiveViewTest, ZoomIsRefusedWhereTheDriverHasNone) {
  s.EdsCloseSession(camera);
  auto script = nlohmann::json::parse(scriptText("eos-body.json"));
  // With both settings gone, reads and writes answer 0x50, unlike the 0x60 for a bad zoom value
  // where the setting exists.
  script["cameras"][0]["settings"].erase("eoszoom");
  script["cameras"][0]["settings"].erase("eoszoomposition");
  useScript(script.dump());
  ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  startLiveView();
  EXPECT_EQ(setU32(camera, 0x507, 5), 0x50u);
  const int32_t point[2] = {100, 200};
  EXPECT_EQ(s.EdsSetPropertyData(camera, 0x508, 0, sizeof point, point), 0x50u);
  uint32_t zoom = 0;
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x507, 0, sizeof zoom, &zoom), 0x50u);
  EXPECT_EQ(setU32(camera, 0x50E, 2), 0x50u) << "2.5.30 has no live-view AF mode setting";
}

// The driver's zoom settings are texts it always reads back as "0" and "0,0":
// what the body shows is what the library wrote last.
TEST_F(LiveViewTest, ZoomWhereTheDriverOffersIt) {
  startLiveView();
  EXPECT_EQ(getU32(camera, 0x507), 1u);
  EXPECT_EQ(setU32(camera, 0x507, 5), 0u);
  EXPECT_TRUE(driverWasAsked("gp_camera_set_single_config(eoszoom=5) -> 0"));
  EXPECT_EQ(getU32(camera, 0x507), 5u);
  EXPECT_EQ(setU32(camera, 0x507, 3), 0x60u) << "1, 5 and 10 times only";
  // The two numbers travel as one 8-byte value and reach the driver as a single text joined by a
  // comma.
  const int32_t point[2] = {100, 200};
  EXPECT_EQ(s.EdsSetPropertyData(camera, 0x508, 0, sizeof point, point), 0u);
  EXPECT_TRUE(driverWasAsked("gp_camera_set_single_config(eoszoomposition=100,200) -> 0"));
  int32_t back[2] = {};
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x508, 0, sizeof back, back), 0u);
  EXPECT_EQ(back[0], 100);
  EXPECT_EQ(back[1], 200);
}

// The command numbers run opposite to the setting: 0 writes "1" and locks, 1 writes "0" and
// unlocks.
TEST_F(LiveViewTest, UiLockFollowsTheDriverSetting) {
  ASSERT_EQ(s.EdsSendStatusCommand(camera, 0, 0), 0u);
  EXPECT_EQ(setting("uilock"), "1");
  ASSERT_EQ(s.EdsSendStatusCommand(camera, 1, 0), 0u);
  EXPECT_EQ(setting("uilock"), "0");
  EXPECT_EQ(s.EdsSendStatusCommand(camera, 2, 0), 0x60u);
}

}  // namespace
}  // namespace gp2test
