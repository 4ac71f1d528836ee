// The fixture of the contract cases: the backend's library, a fresh camera for
// each case, the library ended after it; helpers for what every case does.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Backend.h"
#include "EventRecorder.h"
#include "LibraryTest.h"

// Skips the case where the backend cannot do what it needs, saying why.
#define NEED(feature)                                                     \
  if (auto why = ::edstest::backend().lacks(::edstest::Feature::feature)) \
  GTEST_SKIP() << ::edstest::backend().name() << " cannot: " << *why

namespace edstest {

class ContractTest : public LibraryTest {
 protected:
  ContractTest() : LibraryTest(backend().library()) {}
  Backend& b = backend();
  EdsLibrary& s = b.library();
  QTemporaryDir folder;

  void SetUp() override {
    ASSERT_TRUE(s.missing.empty()) << b.name() << ": " << s.missing;
    ASSERT_TRUE(folder.isValid());
    b.startCase(folder);
  }
  void TearDown() override {
    s.EdsTerminateSDK();
    b.endCase();
  }

  std::string path(const char* name) const { return folder.filePath(name).toStdString(); }

  // Waits for an event as the plug-in does: asking the library for events
  // while it waits. Returns it (kind 0 when none came within the bound).
  EventRecorder::Event awaitEvent(char kind, uint32_t code, int timeoutMs = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
      s.EdsGetEvent();
      const auto e = rec.waitFor(kind, code, 20);
      if (e.kind) return e;
    }
    return {0, 0, nullptr, {}};
  }
  // The library's account of what was live when it ended ("none", "camera=1").
  std::string liveAtTerminate() {
    EXPECT_EQ(s.EdsTerminateSDK(), 0u);
    const std::string marker = "EdsTerminateSDK() -> 0x00000000 => [live ";
    const std::string text = b.journal();
    const size_t at = text.rfind(marker);
    if (at == std::string::npos) return "<no terminate line in the journal>";
    const size_t from = at + marker.size();
    return text.substr(from, text.find(']', from) - from);
  }
  // A small JPEG picture, as a camera's file would carry it.
  static std::vector<uint8_t> jpegPicture(int width, int height);
};

// A camera with its session open for the whole case, listened to.
class OpenCameraTest : public ContractTest {
 protected:
  EdsBaseRef camera = nullptr;
  void SetUp() override {
    ContractTest::SetUp();
    if (HasFatalFailure()) return;
    camera = openCamera();
  }
  void TearDown() override {
    s.EdsCloseSession(camera);
    s.EdsRelease(camera);
    ContractTest::TearDown();
  }
};

}  // namespace edstest
