// Tests of the binding, the session and the component against the stand-in
// library: the binding finds the library through PATH, starts from a fresh
// process state in every test and gives it back in TearDown.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QThread>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "camera/CamException.h"
#include "camera/CamRemote.h"
#include "camera/EDSDK.h"
#include "camera/TEDSDK.h"
#include "fixtures/TestPaths.h"
#include "platform/Environment.h"
#include "platform/Folders.h"
#include "sdk-sim/SdkLib.h"

namespace camtest {

inline QString redistFolder() {
  return vxtest::moduleDir() + QStringLiteral("/Canon_EOS_SDK_redist");
}

inline QString fixtureFolder(const char* variant) {
  return vxtest::testBinaryDir() + QStringLiteral("/sdk-fixtures/") + QString::fromLatin1(variant);
}

// The exception f raises, as "<kind>: <message>" ("" when nothing is raised),
// so a test sees at once which class carried which message.
template <typename F>
std::string raised(F&& f) {
  try {
    f();
  } catch (const vx::ECamException& e) {
    return "ECamException: " + e.message().toStdString();
  } catch (const vx::EInOutError& e) {
    return "EInOutError: " + e.message().toStdString();
  } catch (const vx::EAssertionFailed& e) {
    return "EAssertionFailed: " + e.message().toStdString();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "";
}

inline std::string camFailure(const char* message) {
  return std::string("ECamException: ") + message;
}

// Journal lines of SDK calls (the stand-in's handler calls left out).
inline std::vector<std::string> sdkCalls() {
  std::vector<std::string> out;
  for (const auto& line : sdktest::journalLines())
    if (line.rfind("->", 0) != 0) out.push_back(line);
  return out;
}

// Journal lines of SDK calls whose text starts with prefix.
inline std::vector<std::string> sdkCallsOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : sdkCalls())
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// The stand-in library behind the binding, with a fresh binding, an empty
// device list and the stand-in's default scenario in every test.
class SdkSessionTest : public sdktest::SdkTest {
 protected:
  QString savedPath;

  void SetUp() override {
    SdkTest::SetUp();
    savedPath = vx::pathVariable();
    ASSERT_TRUE(vx::setPathVariable(redistFolder() + vx::pathListSeparator() + savedPath));
#ifdef _WIN32
    // Windows loads the vendor library from the module folder's vendor folder
    // only, not through PATH.
    vx::setModuleFolderOverride(vxtest::moduleDir());
#endif
    vx::resetEDSDKForTests();
    vx::eosDeviceList().clear();
  }

  void TearDown() override {
    vx::resetEDSDKForTests();
    vx::eosDeviceList().clear();
    vx::setPathVariable(savedPath);
#ifdef _WIN32
    vx::setModuleFolderOverride(QString());
#endif
    SdkTest::TearDown();
  }

  // A session on camera 0 of the current scenario; the journal is emptied.
  void connectSession(vx::TEDSDK& session, int camera = 0) {
    QStringList names;
    session.InitCommunications();
    session.EnumerateCameras(names);
    session.Connect(nullptr, camera, 0);
    s.EdsSimClearJournal();
  }
};

// Exceptions handed to the application's exception handler, with the thread
// each arrived on; installed for the lifetime of the object.
class ExceptionRecorder {
 public:
  ExceptionRecorder() {
    vx::setApplicationExceptionHandler([this](std::exception_ptr error) {
      std::lock_guard lock(mLock);
      mMessages.push_back(vx::exceptionMessage(error).toStdString());
      mThreads.push_back(QThread::currentThread());
    });
  }
  ~ExceptionRecorder() { vx::setApplicationExceptionHandler(nullptr); }
  std::vector<std::string> messages() const {
    std::lock_guard lock(mLock);
    return mMessages;
  }
  std::vector<QThread*> threads() const {
    std::lock_guard lock(mLock);
    return mThreads;
  }

 private:
  mutable std::mutex mLock;
  std::vector<std::string> mMessages;
  std::vector<QThread*> mThreads;
};

// A camera component on the stand-in; TearDown ends what the test left open.
class ComponentTest : public SdkSessionTest {
 protected:
  std::unique_ptr<vx::TCamRemote> cam;

  void SetUp() override {
    SdkSessionTest::SetUp();
    ASSERT_EQ(vx::TCamRemote::InstanceListSize(), -1) << "a component of another test lives on";
    cam = std::make_unique<vx::TCamRemote>();
    cam->SetEOSViewfinderRefreshInterval(0);  // live-view frames only when a test asks
  }

  void TearDown() override {
    if (cam) {
      cam->Disconnect();
      cam->CloseCameraEnumeration();
      cam.reset();
    }
    SdkSessionTest::TearDown();
  }

  // Enumerates and connects camera 0; the journal is emptied.
  void connectCamera() {
    cam->OpenCameraEnumeration();
    ASSERT_EQ(cam->Connect(vx::CamModEOS, 0).CameraModel, vx::CamModEOS);
    s.EdsSimClearJournal();
  }

  void startRemote(vx::ReleaseModeType mode = vx::ReleaseModeOnlyToPC) {
    cam->RemoteStart(mode, vx::ReleaseDataKindTakeOnlyPicture, false, QString());
  }

  // Waits until the stand-in has run every handler it had to call.
  void waitForHandlers() { ASSERT_EQ(s.EdsSimWaitIdle(10000), 0u); }

  std::vector<vx::NotifyQueueElement> queued() const { return cam->NotifyQueueData(); }
};

}  // namespace camtest
