// The real-camera module folder with the real libgphoto2 and no camera on the bus.
#include <gtest/gtest.h>

#include "FakeLibrary.h"
#include "HostRun.h"

namespace gp2test {
namespace {

TEST(RealLibraryTest, HostReportsTheLibraryVersion) {
  HostRun host(QStringLiteral(VX_CAMERA_MODULE_DIR));
  const HostResult r = host.run({QStringLiteral("98"), QString()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.toStdString(), "0\tVersion=2.04\\tSDKVersion=2.14.0.3\\tCamRemoteVersion=7.4\\t");
}

TEST(RealLibraryTest, CaptureWithoutCameraAnswersNoCamera) {
  HostRun host(QStringLiteral(VX_CAMERA_MODULE_DIR));
  const HostResult r = host.run({QStringLiteral("1"), QStringLiteral("File=") + host.folder() +
                                                          QStringLiteral("/pic.jpg\\tAuto=1")});
  ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();  // the call returned -1
  EXPECT_EQ(r.out.toStdString(), "-1\tHittar ingen EOS-kamera ansluten till datorn");
  // The list came from libgphoto2's autodetection, and every object went back.
  const std::string journal = readText(host.journalPath());
  EXPECT_NE(journal.find("EdsGetCameraList() -> 0x00000000 => list#1 (0 cameras)\n"
                         "  gp_list_new() -> 0\n  gp_camera_autodetect() -> 0\n"),
            std::string::npos)
      << journal;
  EXPECT_NE(journal.find("EdsTerminateSDK() -> 0x00000000 => [live none]"), std::string::npos)
      << journal;
}

}  // namespace
}  // namespace gp2test
