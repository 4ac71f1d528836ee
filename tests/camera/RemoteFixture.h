// A camera component connected to the stand-in library's first camera, with a
// fake clock, so the camera operations run against the simulated camera and
// every pause is recorded instead of waited.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "camera/CamRemote.h"
#include "fixtures/FakeClock.h"
#include "platform/Folders.h"

namespace camtest {

inline int countOf(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// The message of the camera exception that f raises ("" when none is raised).
template <typename F>
QString camError(F&& f) {
  try {
    f();
  } catch (const vx::CamError& e) {
    return e.message();
  }
  return QString();
}

class CameraTest : public SdkSessionTest {
 protected:
  vxtest::FakeClock fake;
  std::optional<vx::ScopedClock> clockGuard;
  std::optional<vx::ScopedModuleFolder> moduleGuard;
  std::unique_ptr<vx::TCamRemote> cam;
  QTemporaryDir tmp;
  std::vector<vx::RemoteEventCallbackType> remoteEvents;

  void SetUp() override {
    SdkSessionTest::SetUp();
    ASSERT_TRUE(tmp.isValid());
    moduleGuard.emplace(vxtest::moduleDir() + QLatin1Char('/'));
    clockGuard.emplace(fake);
  }

  void TearDown() override {
    if (cam) {
      cam->RemoteStopViewfinder();
      cam->RemoteEnd();
      cam->Disconnect();
      cam->CloseCameraEnumeration();
      cam.reset();
    }
    clockGuard.reset();
    moduleGuard.reset();
    SdkSessionTest::TearDown();
  }

  // Connects the first camera of the scenario (the built-in one when none is
  // given) and empties the journal.
  void connect(const char* scenario = nullptr) {
    if (scenario) load(scenario);
    cam = std::make_unique<vx::TCamRemote>();
    cam->SetOnRemoteEvent(
        [this](vx::RemoteEventCallbackType e, vx::AdditionNotifyRemoteEventType&) {
          remoteEvents.push_back(e);
        });
    cam->OpenCameraEnumeration();
    const vx::ConnectInfoType info = cam->Connect(vx::CamModEOS, 0);
    ASSERT_EQ(info.CameraModel, vx::CamModEOS);
    s.EdsSimClearJournal();
  }

  vx::RemoteFuncType startRemote(vx::ReleaseModeType mode = vx::ReleaseModeOnlyToPC,
                                 bool probe = false, const QString& cacheDir = QString()) {
    const vx::RemoteFuncType f =
        cam->RemoteStart(mode, vx::ReleaseDataKindTakeOnlyPicture, probe, cacheDir);
    return f;
  }

  // Takes a picture and waits until the camera has offered it.
  void takePicture() {
    cam->RemoteTakePicture();
    ASSERT_EQ(s.EdsSimWaitIdle(10000), 0u);
  }

  // Delivers every queued notification.
  void drainQueue() {
    for (size_t n = cam->NotifyQueueInfo().size(); n > 0; --n) cam->ProcessNotifyQueue();
  }

  QString path(const QString& name) const { return tmp.filePath(name); }

  static QByteArray readAll(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }
  static void writeAll(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  uint32_t cameraU32(uint32_t id) {
    uint32_t v = 0xDEADBEEF;
    EXPECT_EQ(s.EdsSimGetCameraProperty(0, id, 4, &v), 0u);
    return v;
  }

  // Pauses of exactly ms milliseconds recorded so far.
  int pausesOf(int ms) const {
    const auto p = fake.pauses();
    return static_cast<int>(std::count(p.begin(), p.end(), ms));
  }
};

// The indexes of the set flags of an availability table, in order.
template <size_t N>
std::vector<int> marked(const std::array<bool, N>& flags) {
  std::vector<int> out;
  for (size_t i = 0; i < N; ++i)
    if (flags[i]) out.push_back(static_cast<int>(i));
  return out;
}

}  // namespace camtest
