// The stand-in camera library of the module folder, loaded once, and the fixture of its tests.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/TestPaths.h"
#include "sdk-contract/EdsLibrary.h"
#include "sdk-contract/EventRecorder.h"

namespace sdktest {

// The library is looked for below the module folder, so the test binary and the module must be
// laid out as in a real install.
inline std::string redistDir() {
  return (vxtest::moduleDir() + "/Canon_EOS_SDK_redist").toStdString();
}
// The variant goes straight after the trailing slash: "x" gives ".../sdk-fixtures/x".
inline std::string fixtureDir(const char* variant) {
  return (vxtest::testBinaryDir() + "/sdk-fixtures/").toStdString() + variant;
}

// The stand-in's exports with its test-control exports.
using Sdk = edstest::EdsLibrary;
using edstest::EventRecorder;

// The library of the module folder, loaded once per process.
inline Sdk& sdk() {
  // A failed load is kept as well: later calls return the same object with its missing text and do
  // not try again.
  static Sdk instance(redistDir() + "/EDSDK.DLL");
  return instance;
}

// Asks twice: a null buffer of size 0 yields the needed size, then the text is fetched into a
// string of that size. The size counts the closing NUL, which is cut off again, so 4 needed bytes
// give 3 characters and 0 gives an empty string.
inline std::string journal() {
  uint32_t needed = 0;
  sdk().EdsSimGetJournal(nullptr, 0, &needed);
  std::string text(needed, '\0');
  sdk().EdsSimGetJournal(text.data(), needed, &needed);
  text.resize(needed ? needed - 1 : 0);
  return text;
}

inline std::vector<std::string> journalLines() { return edstest::linesOf(journal()); }

// Journal lines of calls (not of handler calls), reduced to the function names.
inline std::vector<std::string> callNames() {
  // rfind with position 0 can match only at the start, so it works as a starts-with test. A line
  // without a bracket is kept whole, because find then gives npos.
  std::vector<std::string> names;
  for (const auto& line : journalLines())
    if (line.rfind("->", 0) != 0) names.push_back(line.substr(0, line.find('(')));
  return names;
}

// The count stays 0 if the library writes none, as the returned error is not looked at here.
inline uint32_t live(const char* kind = nullptr) {
  uint32_t n = 0;
  sdk().EdsSimGetLiveObjectCount(kind, &n);
  return n;
}

// Every test starts with the default scenario, an empty journal and no SDK started.
class SdkTest : public ::testing::Test {
 protected:
  Sdk& s = sdk();
  // Outlives TearDown, which ends the library's thread: no handler can reach a dead recorder.
  EventRecorder rec;
  void SetUp() override {
    ASSERT_TRUE(s.missing.empty()) << s.missing;
    ASSERT_TRUE(s.missingControl.empty()) << s.missingControl;
    ASSERT_EQ(s.EdsSimReset(), 0u);
  }
  void TearDown() override { s.EdsSimReset(); }

  void load(const char* json) { ASSERT_EQ(s.EdsSimLoadScenarioText(json), 0u) << lastError(); }
  std::string lastError() {
    char buf[512] = {};
    s.EdsSimGetLastError(buf, sizeof buf);
    return buf;
  }
  // Initialise, take the first camera and open its session.
  EdsBaseRef openCamera() {
    EXPECT_EQ(s.EdsInitializeSDK(), 0u);
    return s.openCamera();
  }
  uint32_t getU32(EdsBaseRef ref, uint32_t id) { return s.getU32(ref, id); }
  uint32_t setU32(EdsBaseRef ref, uint32_t id, uint32_t v) { return s.setU32(ref, id, v); }
  EdsBaseRef memoryStream() { return s.memoryStream(); }
  // Registers the recorder for every object, property and state event of the camera.
  void listen(EdsBaseRef camera, EventRecorder& rec) { s.listen(camera, rec); }
  // Pictures go to the computer (save-to 2 with the capacity set).
  void saveToHost(EdsBaseRef camera) {
    EXPECT_EQ(setU32(camera, 0x0B, 2), 0u);
    EXPECT_EQ(s.EdsSetCapacity(camera, EdsCapacity{0x7FFFFFFF, 0x1000, 1}), 0u);
  }
  // The whole content of an item, downloaded into memory.
  std::vector<uint8_t> download(EdsBaseRef item) {
    EdsDirectoryItemInfo info{};
    EXPECT_EQ(s.EdsGetDirectoryItemInfo(item, &info), 0u);
    EdsBaseRef stream = memoryStream();
    EXPECT_EQ(s.EdsDownload(item, info.size, stream), 0u);
    auto bytes = streamBytes(stream);
    EXPECT_EQ(s.EdsRelease(stream), 0u);
    return bytes;
  }
  std::vector<uint8_t> streamBytes(EdsBaseRef stream) { return s.bytesOf(stream); }
};

}  // namespace sdktest
