// The camera library of the fake module folder (linked to the fake libgphoto2)
// and the fake's control exports, both loaded once per process.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "fake/FakeControl.h"
#include "fixtures/ScopedEnv.h"
#include "sdk-contract/EdsLibrary.h"
#include "sdk-contract/EventRecorder.h"
#include "sdk-contract/LibraryTest.h"

namespace gp2test {

// Loads the camera library and the fake beneath it, and gives the tests fixtures to drive both.
// CameraLibrary resolves the exports by name, and FakeLibrary adds the fake's controls from the
// copy already in the process, so a script loaded there is what the camera library sees.
// FakeBodyTest loads a script and sets a journal path before a test initialises the library, then
// ends the library and checks for open sessions. OpenBodyTest also keeps the first camera open.
// The library is shared by the process, so each SetUp loads the script afresh.
inline std::string fakeRedist() { return VX_FAKE_MODULE_DIR "/Canon_EOS_SDK_redist"; }

// The library of the fake module folder with the fake's control exports.
struct FakeLibrary : edstest::EdsLibrary {
  decltype(&::gpfake_load) load = nullptr;
  decltype(&::gpfake_calls) calls = nullptr;
  decltype(&::gpfake_setting) setting = nullptr;
  decltype(&::gpfake_calls_heard_by_log) callsHeardByLog = nullptr;
  decltype(&::gpfake_vanish) vanish = nullptr;
  decltype(&::gpfake_open_sessions) openSessions = nullptr;
  decltype(&::gpfake_file_count) fileCount = nullptr;

  FakeLibrary() : EdsLibrary(fakeRedist() + "/EDSDK.DLL") {
    void* fake = dlopen(VX_FAKE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (!fake) {
      if (missing.empty()) missing = dlerror();
      return;
    }
    load = reinterpret_cast<decltype(load)>(dlsym(fake, "gpfake_load"));
    calls = reinterpret_cast<decltype(calls)>(dlsym(fake, "gpfake_calls"));
    setting = reinterpret_cast<decltype(setting)>(dlsym(fake, "gpfake_setting"));
    callsHeardByLog =
        reinterpret_cast<decltype(callsHeardByLog)>(dlsym(fake, "gpfake_calls_heard_by_log"));
    vanish = reinterpret_cast<decltype(vanish)>(dlsym(fake, "gpfake_vanish"));
    openSessions = reinterpret_cast<decltype(openSessions)>(dlsym(fake, "gpfake_open_sessions"));
    fileCount = reinterpret_cast<decltype(fileCount)>(dlsym(fake, "gpfake_file_count"));
  }
};

inline FakeLibrary& fakeLibrary() {
  // Built at the first call and then shared, so the fake's state carries over from one test to the
  // next until a script is loaded.
  static FakeLibrary instance;
  return instance;
}

inline std::string readText(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as empty text, so a journal not yet written gives no lines
  // rather than an error.
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

inline std::string scriptText(const char* name) {
  return readText(QStringLiteral(VX_GP2_SCRIPTS "/") + QString::fromLatin1(name));
}

// The fake's body of scripts/eos-body.json (or another script), a journal file,
// the library initialised in each test and ended after it.
class FakeBodyTest : public edstest::LibraryTest {
 protected:
  FakeBodyTest() : LibraryTest(fakeLibrary()) {}
  FakeLibrary& s = fakeLibrary();
  QTemporaryDir dir;
  std::string port = "usb:001,004";
  std::unique_ptr<vxtest::ScopedEnv> journalEnv;

  void SetUp() override {
    ASSERT_TRUE(s.missing.empty()) << s.missing;
    // Each test has its own folder and so its own journal. The variable is set before the library
    // is initialised and outlasts EdsTerminateSDK, whose line the journal also records.
    journalEnv = std::make_unique<vxtest::ScopedEnv>(
        "EDSDK_GP2_JOURNAL", dir.filePath(QStringLiteral("journal.txt")).toUtf8());
    useScript(scriptText("eos-body.json"));
  }
  void TearDown() override {
    s.EdsTerminateSDK();
    // Counted after the library has ended, so a test fails here only for a session that outlasts
    // EdsTerminateSDK.
    EXPECT_EQ(s.openSessions(), 0) << "a session was left open";
  }
  void useScript(const std::string& json) { ASSERT_EQ(s.load(json.c_str()), 0); }

  std::vector<std::string> journal() const {
    return edstest::linesOf(readText(dir.filePath(QStringLiteral("journal.txt"))));
  }
  // Journal lines that start with the prefix.
  std::vector<std::string> journalOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : journal())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  std::vector<std::string> driverCalls() const {
    std::vector<char> text(1 << 20);
    s.calls(text.data(), static_cast<int>(text.size()));
    return edstest::linesOf(text.data());
  }
  std::string setting(const char* name) const {
    char value[256] = {};
    return s.setting(port.c_str(), name, value, sizeof value) < 0 ? "<none>" : value;
  }
};

// The fake body with its session open for the whole test.
class OpenBodyTest : public FakeBodyTest {
 protected:
  EdsBaseRef camera = nullptr;
  void SetUp() override {
    FakeBodyTest::SetUp();
    camera = openCamera();
  }
  void TearDown() override {
    // The session is closed and the camera released before the base fixture ends the library and
    // counts open sessions. The results go unchecked because a test may already have done both and
    // set camera to null.
    s.EdsCloseSession(camera);
    s.EdsRelease(camera);
    FakeBodyTest::TearDown();
  }
};

}  // namespace gp2test
