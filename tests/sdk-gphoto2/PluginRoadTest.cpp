// The unchanged plug-in and host in the fake module folder, for what the
// real-driver tests (real-driver/) cannot show with a virtual body.
#include <gtest/gtest.h>

#include <QFile>

#include "FakeLibrary.h"
#include "HostRun.h"

namespace gp2test {
namespace {

class PluginRoadTest : public ::testing::Test {
 protected:
  // Must stay the first member, because the two paths below are initialised from its folder.
  HostRun host{QStringLiteral(VX_FAKE_MODULE_DIR)};
  QString picture = host.folder() + QStringLiteral("/pic.jpg");
  QString calls = host.folder() + QStringLiteral("/driver-calls.txt");

  void SetUp() override {
    host.set(QStringLiteral("GPFAKE_SCRIPT"), QStringLiteral(VX_GP2_SCRIPTS "/eos-body.json"));
    host.set(QStringLiteral("GPFAKE_CALLS"), calls);
  }
  QString capture() { return QStringLiteral("File=") + picture + QStringLiteral("\\tAuto=1"); }
  std::string journal() const { return readText(host.journalPath()); }
};

// A USB body that leaves the bus (autodetection no longer finds it), what the
// virtual PTP/IP body of the real-driver tests cannot show.
TEST_F(PluginRoadTest, CameraLeavingDuringTheTransferEndsTheCaptureWithAReason) {
  const std::string body = scriptText("eos-body.json");
  QFile script(host.folder() + QStringLiteral("/vanishing.json"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  std::string vanishing = body;
  // The text goes in just before the first "settings" key and ends with a comma, which keeps the
  // script valid JSON and makes the entry part of the camera's description.
  vanishing.insert(vanishing.find("\"settings\""),
                   R"("vanish": {"after": "gp_camera_wait_for_event", "calls": 1}, )");
  script.write(vanishing.c_str());
  // Closing flushes the script to disk before the host process opens it.
  script.close();
  host.set(QStringLiteral("GPFAKE_SCRIPT"), script.fileName());
  const HostResult r = host.run({QStringLiteral("1"), capture()}, 60000);
  // A hang can't pass for the expected failure, because a timeout leaves the exit code at -1, not
  // 1.
  ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();  // the call returned -1
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("-1\t"))) << r.out.toStdString();
  // A broken transfer must not leave a partial picture under the requested name.
  EXPECT_FALSE(QFile::exists(picture));
  EXPECT_NE(journal().find("0x000000C1"), std::string::npos) << journal();
}

}  // namespace
}  // namespace gp2test
