// The component's SDK handlers and the locks around them. A vendor library may
// keep a lock of its own while it calls back (here: through a whole download,
// with its progress callbacks); a handler on the library's thread that calls
// the SDK must then not hold the component's lock, or the two threads would
// wait for each other.
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "SessionFixture.h"

namespace camtest {
namespace {

// The vendor library's own lock, held through EdsDownload and taken by every
// other call that reads an item.
struct VendorLock {
  std::recursive_timed_mutex lock;
  std::thread::id downloading;
  std::atomic<bool> handlerWaits{false};
  std::atomic<bool> handlerGaveUp{false};
  decltype(vx::EdsEntryPoints::EdsDownload) download = nullptr;
  decltype(vx::EdsEntryPoints::EdsGetDirectoryItemInfo) itemInfo = nullptr;
};
VendorLock vendor;

constexpr auto kBound = std::chrono::seconds(5);

vx::EdsError VX_EDSAPI ItemInfoUnderTheVendorLock(vx::EdsBaseRef item,
                                                  vx::EdsDirectoryItemInfo* info) {
  if (std::this_thread::get_id() == vendor.downloading) return vendor.itemInfo(item, info);
  vendor.handlerWaits = true;
  std::unique_lock held(vendor.lock, std::defer_lock);
  if (!held.try_lock_for(kBound)) {
    vendor.handlerGaveUp = true;  // a real library would wait for ever
    return 0x81;
  }
  return vendor.itemInfo(item, info);
}

vx::EdsError VX_EDSAPI DownloadUnderTheVendorLock(vx::EdsBaseRef item, vx::EdsUInt32 size,
                                                  vx::EdsBaseRef stream) {
  std::lock_guard held(vendor.lock);
  // Meanwhile a file appears on the card: the library's thread reports it,
  // and the object handler asks for the file's information.
  sdktest::sdk().EdsSimAddCardFile(0, "IMG_0501.JPG", 1000);
  const auto until = std::chrono::steady_clock::now() + kBound;
  while (!vendor.handlerWaits && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return vendor.download(item, size, stream);  // calls the progress handler on this thread
}

using HandlerLocks = ComponentTest;

TEST_F(HandlerLocks, HandlersCallTheSdkOutsideTheComponentsLock) {
  connectCamera();
  cam->SetOnRemoteEvent([](vx::RemoteEventCallbackType, vx::AdditionNotifyRemoteEventType&) {});
  cam->SetOnGetPictureEvent([](int) {});
  cam->RemoteStart(vx::ReleaseModeOnlyToCamera, vx::ReleaseDataKindTakeOnlyPicture, false,
                   QString());
  ASSERT_EQ(s.EdsSimAddCardFile(0, "IMG_0500.JPG", 1000), 0u);
  waitForHandlers();
  ASSERT_EQ(cam->EDSDK().CFPicturesToDownload(), 1);

  vx::EdsEntryPoints& table = vx::edsForTests();
  vendor.download = table.EdsDownload;
  vendor.itemInfo = table.EdsGetDirectoryItemInfo;
  vendor.downloading = std::this_thread::get_id();
  table.EdsDownload = DownloadUnderTheVendorLock;
  table.EdsGetDirectoryItemInfo = ItemInfoUnderTheVendorLock;
  QTemporaryDir dir;
  cam->RemoteGetCFPicture(dir.filePath(QStringLiteral("a.jpg")), false);
  waitForHandlers();
  table.EdsDownload = vendor.download;
  table.EdsGetDirectoryItemInfo = vendor.itemInfo;

  EXPECT_TRUE(vendor.handlerWaits);
  EXPECT_FALSE(vendor.handlerGaveUp) << "the handler held the component's lock in the SDK";
  EXPECT_EQ(cam->EDSDK().CFPicturesToDownload(), 1);  // the new file, queued
}

// A handler that runs while its component is destroyed keeps the component
// alive until it returns: the destructor waits for it.
struct Gate {
  std::atomic<bool> entered{false};
  std::atomic<bool> open{false};
  std::atomic<bool> returned{false};
  decltype(vx::EdsEntryPoints::EdsGetDirectoryItemInfo) itemInfo = nullptr;
};
Gate gate;

vx::EdsError VX_EDSAPI ItemInfoBehindTheGate(vx::EdsBaseRef item, vx::EdsDirectoryItemInfo* info) {
  gate.entered = true;
  const auto until = std::chrono::steady_clock::now() + kBound;
  while (!gate.open && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const vx::EdsError result = gate.itemInfo(item, info);
  gate.returned = true;
  return result;
}

TEST_F(HandlerLocks, ComponentOutlivesAHandlerThatRunsOnIt) {
  connectCamera();
  cam->SetOnRemoteEvent([](vx::RemoteEventCallbackType, vx::AdditionNotifyRemoteEventType&) {});
  vx::EdsEntryPoints& table = vx::edsForTests();
  gate.itemInfo = table.EdsGetDirectoryItemInfo;
  table.EdsGetDirectoryItemInfo = ItemInfoBehindTheGate;
  ASSERT_EQ(s.EdsSimAddCardFile(0, "IMG_0500.JPG", 1000), 0u);
  const auto until = std::chrono::steady_clock::now() + kBound;
  while (!gate.entered && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(gate.entered);
  std::thread opener([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    gate.open = true;
  });
  cam.reset();
  EXPECT_TRUE(gate.returned) << "the component went while its handler still ran";
  opener.join();
  waitForHandlers();
  table.EdsGetDirectoryItemInfo = gate.itemInfo;
}

}  // namespace
}  // namespace camtest
