// The unchanged plug-in and host in the fake module folder: the capture road,
// the settings string and live view run through the libgphoto2 camera library
// with the fake body underneath.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "FakeLibrary.h"
#include "HostRun.h"

namespace gp2test {
namespace {

// Runs the real host program against the fake camera and judges the result from four traces: the
// exit code and output lines, the picture file, the library's journal and the fake driver's own
// call log. SetUp() names the script and the call log in the host's environment, a test may
// replace the script, and then one run() does all the work. The journal shows which exports were
// called and in what order, while the call log shows what they became at the driver.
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
  // The doubled backslash puts a backslash and the letter t into the argument, not a tab. In the
  // output the status number is followed by a real tab, and the fields after it are again parted
  // by the two characters.
  QString capture() { return QStringLiteral("File=") + picture + QStringLiteral("\\tAuto=1"); }
  std::string journal() const { return readText(host.journalPath()); }
  std::string driver() const { return readText(calls); }
  // Line number of the first journal line that starts with the prefix, or -1.
  int lineOf(const std::string& prefix) const {
    // Reads the journal afresh and counts lines from 0, so two results can be compared to see
    // which call came first.
    const auto lines = linesOf(journal());
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(PluginRoadTest, CaptureTakesTheBodysPictureAfterALiveViewFrame) {
  const HostResult r = host.run({QStringLiteral("1"), capture()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("0\tFil=") + picture + QStringLiteral("\\t")))
      << r.out.toStdString();
  const std::string j = journal();
  // The handle number is left open and the size is captured, so the file on disk is checked
  // against what the camera announced and not against a fixed number.
  const QRegularExpression item(
      QStringLiteral("EdsGetDirectoryItemInfo\\(item#\\d+\\) -> "
                     "0x00000000 => \"capt0000.jpg\", (\\d+)"));
  const auto match = item.match(QString::fromStdString(j));
  ASSERT_TRUE(match.hasMatch()) << j;
  EXPECT_EQ(QFileInfo(picture).size(), match.captured(1).toLongLong());
  QFile file(picture);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // A JPEG starts with FF D8 and ends with FF D9, so a picture cut short fails here.
  EXPECT_TRUE(bytes.startsWith("\xFF\xD8") && bytes.endsWith("\xFF\xD9"));

  // This prefix stops before the image number and finds the first frame request, whatever it
  // returned. The shutter prefix includes its success code.
  const int frame = lineOf("EdsDownloadEvfImage(camera#2, evf#");
  const int shutter = lineOf("EdsSendCommand(camera#2, 0x00000000, 0) -> 0x00000000");
  // Without this check a missing frame, reported as -1, would let the order test below pass.
  ASSERT_GE(frame, 0) << j;
  EXPECT_GT(shutter, frame) << "released on the first live-view frame";
  const std::string d = driver();
  EXPECT_NE(d.find("gp_camera_set_single_config(viewfinder=1) -> 0"), std::string::npos) << d;
  EXPECT_NE(d.find("gp_camera_capture_preview() -> 0"), std::string::npos);
  EXPECT_NE(d.find("gp_camera_set_single_config(eosremoterelease=Immediate) -> 0"),
            std::string::npos);
  EXPECT_NE(d.find("gp_camera_file_delete(/, capt0000.jpg) -> 0"), std::string::npos)
      << "the RAM is emptied after the transfer";
  EXPECT_NE(j.find("EdsTerminateSDK() -> 0x00000000 => [live none]"), std::string::npos) << j;
}

// The settings string reaches the body as the driver's choices: ISO 400,
// white balance "Cloudy", and AI Servo AF, whose value the driver labels "AI Focus".
TEST_F(PluginRoadTest, SettingsStringIsSentAsDriverChoices) {
  // Three pairs of command and argument go to one host process, which lets the last command see
  // what the first one set. Each pair answers with one line.
  const HostResult r =
      host.run({QStringLiteral("4"), QStringLiteral("ISO=400\\tWB=Cloudy\\tAFMode=AI Servo AF"),
                QStringLiteral("1"), capture(), QStringLiteral("3"), QString()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(QLatin1Char('\n'));
  // The lines are indexed below, so a wrong count has to stop the test here.
  ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0\tFil="))) << lines[1].toStdString();
  const std::string d = driver();
  for (const char* write : {"gp_camera_set_single_config(iso=400) -> 0",
                            "gp_camera_set_single_config(whitebalance=Cloudy) -> 0",
                            "gp_camera_set_single_config(focusmode=AI Focus) -> 0"})
    EXPECT_NE(d.find(write), std::string::npos) << write << "\n" << d;
  // The third answer is the settings string read back, so the values are checked on the return
  // path as well as in the driver's log.
  EXPECT_TRUE(lines[2].contains(QStringLiteral("ISO=400"))) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].contains(QStringLiteral("WB=Cloudy"))) << lines[2].toStdString();
}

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
