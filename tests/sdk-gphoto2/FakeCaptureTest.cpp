// Remote capture and the transfer of the picture through the fake body.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "FakeLibrary.h"

namespace gp2test {
namespace {

// Drives remote capture from the release command to the picture on disk, against the fake body
// whose session the base class has opened. A command goes to the library, the fake logs the driver
// calls it causes, and the new picture comes back as an object event. The item of that event is
// then what the info, download and completion calls work on. Tests that need another script load
// it and open the session again before they send commands.
class CaptureTest : public OpenBodyTest {
 protected:
  // The item of the next object event of that code.
  EdsBaseRef itemOf(uint32_t event) {
    // The expectation does not stop the test and a null item is handed on, so callers assert on it
    // before they use it.
    const auto e = rec.waitFor('o', event);
    EXPECT_NE(e.item, nullptr) << "no object event 0x" << std::hex << event;
    return e.item;
  }
  std::vector<std::string> settingWrites() {
    std::vector<std::string> out;
    // The order of the log is kept, so back() is the latest write and size() - 2 the one before
    // it.
    for (const auto& call : driverCalls())
      if (call.rfind("gp_camera_set_single_config(", 0) == 0) out.push_back(call);
    return out;
  }
};

// It stands outside the fixture because the callback is a plain function registered with a null
// context. Clear it before a download, or percentages of an earlier one stay in front.
std::vector<uint32_t> progress;
EdsError onProgress(uint32_t percent, void*) {
  progress.push_back(percent);
  return 0;
}

// With 2 in 0x0B the picture is announced as 0x208, where the card gives 0x204. It stays in the
// camera through the download and leaves with EdsDownloadComplete, which the file counts show.
TEST_F(CaptureTest, PictureForTheComputerIsOfferedDownloadedAndLeavesTheCamera) {
  ASSERT_EQ(setU32(camera, 0x0B, 2), 0u);
  const int filesBefore = s.fileCount(port.c_str());
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  EdsBaseRef item = itemOf(0x208);
  ASSERT_NE(item, nullptr);
  const auto calls = driverCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "gp_camera_trigger_capture() -> 0"), calls.end())
      << "the driver's own trigger: half press, focus, full press, both let go";
  for (const auto& write : settingWrites())
    EXPECT_EQ(write.find("eosremoterelease"), std::string::npos) << write;
  EdsDirectoryItemInfo info{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(item, &info), 0u);
  EXPECT_STREQ(info.fileName, "capt0000.jpg");
  EXPECT_EQ(info.format, 0x3801u);
  EXPECT_EQ(info.isFolder, 0u);
  EXPECT_GT(info.size, 1000u);

  const QString path = dir.filePath(QStringLiteral("picture.jpg"));
  EdsBaseRef stream = nullptr;
  ASSERT_EQ(s.EdsCreateFileStream(path.toUtf8().constData(), 1, 1, &stream), 0u);
  progress.clear();
  ASSERT_EQ(s.EdsSetProgressCallback(stream, onProgress, 2, nullptr), 0u);
  // This refused call, one byte short, comes after progress was cleared, so the exact list below
  // also shows that a refusal reports no percentage.
  EXPECT_EQ(s.EdsDownload(item, info.size - 1, stream), 0x64u) << "the item's size is asked for";
  ASSERT_EQ(s.EdsDownload(item, info.size, stream), 0u);
  EXPECT_EQ(progress, (std::vector<uint32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  ASSERT_EQ(s.EdsRelease(stream), 0u);
  // A file that cannot be opened gives an empty array, which fails the size check because the item
  // has more than 1000 bytes.
  const QByteArray picture = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  EXPECT_EQ(picture.size(), static_cast<qsizetype>(info.size));
  EXPECT_TRUE(picture.startsWith("\xFF\xD8") && picture.endsWith("\xFF\xD9"));

  EXPECT_EQ(s.fileCount(port.c_str()), filesBefore + 1);
  ASSERT_EQ(s.EdsDownloadComplete(item), 0u);
  EXPECT_EQ(s.fileCount(port.c_str()), filesBefore) << "the camera's RAM is emptied";
  ASSERT_EQ(s.EdsRelease(item), 0u);
  // The handles are given back here so that the journal can show none alive at the end. TearDown
  // still closes and releases this member, hence the null.
  s.EdsCloseSession(camera);
  s.EdsRelease(camera);
  camera = nullptr;
  ASSERT_EQ(s.EdsTerminateSDK(), 0u);
  EXPECT_EQ(journalOf("EdsTerminateSDK").back(), "EdsTerminateSDK() -> 0x00000000 => [live none]");
}

TEST_F(CaptureTest, PictureForTheCardIsAnnouncedAndStaysThere) {
  ASSERT_EQ(setU32(camera, 0x0B, 1), 0u);
  ASSERT_EQ(s.EdsSendCommand(camera, 4, 3), 0u);
  ASSERT_EQ(s.EdsSendCommand(camera, 4, 0), 0u);
  EdsBaseRef item = itemOf(0x204);
  ASSERT_NE(item, nullptr);
  EdsDirectoryItemInfo info{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(item, &info), 0u);
  EXPECT_STREQ(info.fileName, "IMG_0003.JPG");
  // Counted once the new picture exists: if completion removed it, the second count would be one
  // lower.
  const int files = s.fileCount(port.c_str());
  ASSERT_EQ(s.EdsDownloadComplete(item), 0u);
  EXPECT_EQ(s.fileCount(port.c_str()), files);
  s.EdsRelease(item);
  const auto writes = settingWrites();
  ASSERT_GE(writes.size(), 2u);
  EXPECT_EQ(writes[writes.size() - 2], "gp_camera_set_single_config(eosremoterelease=Press 3) -> 0")
      << "a full press with autofocus";
  EXPECT_EQ(writes.back(), "gp_camera_set_single_config(eosremoterelease=Release Full) -> 0");
}

// Each press of the shutter button as the driver's release choice, and every
// press let go: with autofocus unless the command says not to.
TEST_F(CaptureTest, ShutterButtonStatesAreTheDriversPressAndReleasePairs) {
  struct Step {
    int32_t param;
    const char* choice;
  };
  // The choice depends on what is already held. 3 after 1 is "Press 2", but 3 on its own is "Press
  // 3"; 0 after a half press without autofocus is "Release Half", and after a full press "Release
  // Full". Adding 0x10000 leaves autofocus out. Each sequence ends with 0, so the next one starts
  // with nothing pressed.
  const std::vector<std::vector<Step>> sequences = {
      {{1, "Press 1"}, {3, "Press 2"}, {0, "Release Full"}},
      {{0x10001, "Press Half"}, {0, "Release Half"}},
      {{0x10003, "Press Full"}, {0, "Release Full"}},
      {{3, "Press 3"}, {0, "Release Full"}},
  };
  for (const auto& sequence : sequences) {
    for (const Step& step : sequence) {
      ASSERT_EQ(s.EdsSendCommand(camera, 4, step.param), 0u) << step.choice;
      EXPECT_EQ(
          settingWrites().back(),
          std::string("gp_camera_set_single_config(eosremoterelease=") + step.choice + ") -> 0");
    }
  }
  EXPECT_EQ(s.EdsSendCommand(camera, 4, 2), 0x60u);
  EXPECT_EQ(s.EdsSendCommand(camera, 4, 0x20003), 0x60u);
}

TEST_F(CaptureTest, BusyCameraAndUnknownCommandsAreRefusedCleanly) {
  const std::string body = scriptText("eos-body.json");
  // The script is cut before its last closing brace, the failures are added as one more member,
  // and the raw text closes the object again.
  useScript(body.substr(0, body.rfind('}')) +
            R"(, "failures": [{"call": "gp_camera_trigger_capture", "result": -110, "count": 1},
                              {"call": "gp_camera_set_single_config", "result": -110,
                               "count": 1}]})");
  s.EdsCloseSession(camera);
  ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  // Each failure counts once: this call uses up the trigger's and the next one the setting's, so
  // the third goes through.
  EXPECT_EQ(s.EdsSendCommand(camera, 0, 0), 0x81u);
  EXPECT_EQ(s.EdsSendCommand(camera, 4, 3), 0x81u);
  EXPECT_EQ(s.EdsSendCommand(camera, 0, 0), 0u) << "the next try goes through";
  EXPECT_EQ(s.EdsSendCommand(camera, 4, 2), 0x60u);
  EXPECT_EQ(s.EdsSendCommand(camera, 0x77, 0), 0x60u);
  EXPECT_EQ(s.EdsSendCommand(camera, 0x104, 0x10001), 0x07u) << "no white-balance click";
}

// A release the driver refuses is an error, never a picture to wait for.
TEST_F(CaptureTest, ReleaseTheDriverRefusesIsAnError) {
  auto script = nlohmann::json::parse(scriptText("eos-body.json"));
  // Without this setting the shutter button command has nothing to write, while command 0 still
  // reaches the trigger and gets its scripted -6.
  script["cameras"][0]["settings"].erase("eosremoterelease");
  script["failures"] = {{{"call", "gp_camera_trigger_capture"}, {"result", -6}, {"count", 1}}};
  s.EdsCloseSession(camera);
  useScript(script.dump());
  ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  EXPECT_EQ(s.EdsSendCommand(camera, 0, 0), 0x07u);
  EXPECT_EQ(s.EdsSendCommand(camera, 4, 3), 0x07u) << "no remote release on this body";
  EXPECT_EQ(s.EdsSendCommand(camera, 4, 0), 0x07u);
  // Null is the wanted answer here, so the recorder is asked directly; itemOf would count it as a
  // failure.
  EXPECT_EQ(rec.waitFor('o', 0x208, 200).item, nullptr);
}

TEST_F(CaptureTest, BodyWithoutEosReleaseTriggersTheDriverCapture) {
  // The library is ended completely because the new script has another camera, which must be
  // listed and opened afresh. TearDown then works on the new handle.
  s.EdsCloseSession(camera);
  s.EdsRelease(camera);
  s.EdsTerminateSDK();
  useScript(R"({"cameras": [{"model": "Canon EOS 30D",
                 "settings": {"capturetarget": {"type": "radio", "value": "Memory card"}}}]})");
  camera = openCamera();
  EdsDeviceInfo info{};
  ASSERT_EQ(s.EdsGetDeviceInfo(camera, &info), 0u);
  EXPECT_EQ(info.subType, 0u);
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  ASSERT_NE(rec.waitFor('o', 0x204).item, nullptr);
  s.EdsRelease(rec.waitFor('o', 0x204).item);
  const auto calls = driverCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "gp_camera_trigger_capture() -> 0"), calls.end());
}

}  // namespace
}  // namespace gp2test
