// The unchanged plug-in and vxhost of <build>/bin-camera/ through the real
// libgphoto2 to a virtual EOS body: what the body served, what it saw, and
// what the host answered.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include "BodyRun.h"

namespace gp2test {
namespace {

// The size also stands in the journal line the first test looks for ("ram 2500000"), so the two
// must change together.
constexpr qsizetype kPictureSize = 2500000;

class HostCaptureTest : public ::testing::Test {
 protected:
  BodyRun body;
  HostRun host{QStringLiteral(VX_CAMERA_MODULE_DIR)};
  // Built from the host's folder, so host has to stay declared before it: members are initialised
  // in the order of their declaration.
  QString picture = host.folder() + QStringLiteral("/pic.jpg");
  QByteArray served;  // the bytes of every picture the body takes

  // A body whose pictures carry random bytes, with the scenario's extra keys.
  void startBody(const std::string& extra = "") {
    served.resize(kPictureSize);
    // A fixed seed gives the same bytes in every run, so a failed comparison can be repeated.
    QRandomGenerator generator(20270104);
    for (auto& byte : served) byte = static_cast<char>(generator.bounded(256));
    QFile source(body.path(QStringLiteral("picture.jpg")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(served);
    source.close();
    // The extra keys are spliced in just before the closing brace and so must begin with a comma:
    // ', "faults": {...}' lands beside "capture" as a second key. The picture file lies in the
    // same folder as the scenario that names it.
    const std::string scenario = R"({"capture": {"source": "picture.jpg"})" + extra + "}";
    ASSERT_GT(body.start(scenario), 0) << "vxeosbody did not start";
    body.aim(host);
  }
  QString capture() const {
    // The doubled backslash passes a backslash and the letter t, two characters, to the host. Its
    // answers are compared with a real tab instead.
    return QStringLiteral("File=") + picture + QStringLiteral("\\tAuto=1");
  }
  std::string journal() const { return fileText(host.journalPath()); }
  QString settingsFile() const { return host.folder() + QStringLiteral("/home/.gphoto/settings"); }
};

// Follows one picture from both ends: the body's journal tells what the camera saw, the host's
// journal which driver calls were made, and the file itself must equal the bytes served.
TEST_F(HostCaptureTest, PictureIsTheBodysFileByteForByteAfterAFullShutterCycle) {
  startBody();
  // The HOME that aim() set is new and has no .gphoto folder yet; the settings must lie there
  // before the host starts.
  QDir().mkpath(host.folder() + QStringLiteral("/home/.gphoto"));
  QFile settings(settingsFile());
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  // The user's setting says card while the journal below must say ram, so the test sees both that
  // the picture went to RAM and that this did not overwrite the user's choice.
  settings.write("ptp2=capturetarget=card\n");
  settings.close();

  const HostResult r = host.run({QStringLiteral("1"), capture()});
  ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("0\tFil=") + picture)) << r.out.toStdString();
  EXPECT_EQ(fileBytes(picture), served) << "not the body's picture";

  const std::string seen = body.journal();
  EXPECT_NE(seen.find("capture IMG_0001.JPG ram 2500000"), std::string::npos) << seen;
  EXPECT_NE(seen.find("transfer-complete IMG_0001.JPG"), std::string::npos) << seen;
  // Half press with autofocus, full press, and both let go: the shutter is not left held.
  for (const char* step : {"release half\n", "release full\n", "release off-full\n",
                           "release off-half\n", "focus ok\n"})
    EXPECT_EQ(countOf(seen, step), 1) << step << seen;
  // The counts above do not show the order; this makes sure the half press came before its
  // release.
  EXPECT_LT(seen.find("release half"), seen.find("release off-half"));
  const std::string j = journal();
  EXPECT_NE(j.find("gp_camera_trigger_capture() -> 0"), std::string::npos) << j;
  // The live-view frame the release waited for is one the body served.
  const int framesServed = countOf(seen, "\nframe ");
  // The newline in front counts only journal lines that begin with the word. Comparing the two
  // journals then shows that each frame served was fetched by one successful preview call, with
  // none lost or made up.
  EXPECT_GE(framesServed, 1) << seen;
  EXPECT_EQ(countOf(j, "\n  gp_camera_capture_preview() -> 0"), framesServed) << j;

  // The user's capture target stays; the host GUID the driver made is kept.
  const std::string after = fileText(settingsFile());
  EXPECT_NE(after.find("ptp2=capturetarget=card\n"), std::string::npos) << after;
  // A count of one catches a second line appended beside the user's, which the search above would
  // not notice.
  EXPECT_EQ(countOf(after, "ptp2=capturetarget="), 1) << after;
  EXPECT_NE(after.find("ptp2_ip=guid="), std::string::npos) << after;
  // Stopping comes last because it ends the process. The destructor's own stop() then finds
  // nothing running and returns at once.
  EXPECT_TRUE(body.stop()) << "the body did not end cleanly";
}

// The ten values of a settings string reach the body as the driver's own
// choice texts and read back as the same string.
TEST_F(HostCaptureTest, SettingsStringIsWrittenAsTheDriversChoicesAndReadBack) {
  startBody();
  const QString settings = QStringLiteral(
      "Quality=Normal\\tSize=Small\\tMeteringMode=Spot\\tAFMode=AI Servo AF\\tWB=Daylight\\t"
      "ColorSpace=AdobeRGB\\tISO=400\\tAV=8.0\\tTV=1/250\\tExpComp=+1.00");
  // Three commands in one run: 4 with the settings, 1 with the capture and 3 with an empty
  // argument to read the settings back. Each answers with one line, so the capture is lines[1] and
  // the settings are lines[2].
  const HostResult r = host.run({QStringLiteral("4"), settings, QStringLiteral("1"), capture(),
                                 QStringLiteral("3"), QString()});
  ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
  const QStringList lines = r.out.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0\tFil="))) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("0\t") + settings)) << lines[2].toStdString();

  struct Write {
    const char* driver;  // the driver's text, as the library wrote it
    const char* body;    // the value the body received
  };
  // Ten settings give nine writes, because Quality=Normal and Size=Small go out as one image
  // format, "Small Normal JPEG". Others change their spelling on the way: 8.0 becomes "8", +1.00
  // becomes "1" and "AI Servo AF" becomes "AI Servo".
  const Write writes[] = {
      {"imageformat = \"Small Normal JPEG\"", "set 0xd120 imageformat 0xd200"},
      {"meteringmode = \"Spot\"", "set 0xd107 meteringmode 0x0001"},
      {"focusmode = \"AI Servo\"", "set 0xd108 focusmode 0x0001"},
      {"whitebalance = \"Daylight\"", "set 0xd109 whitebalance 0x0001"},
      {"colorspace = \"AdobeRGB\"", "set 0xd10f colorspace 0x0002"},
      {"iso = \"400\"", "set 0xd103 iso 0x0058"},
      {"aperture = \"8\"", "set 0xd101 aperture 0x0038"},
      {"shutterspeed = \"1/250\"", "set 0xd102 shutterspeed 0x0078"},
      {"exposurecompensation = \"1\"", "set 0xd104 exposurecompensation 0x0008"},
  };
  const std::string j = journal();
  const std::string seen = body.journal();
  // Each value is looked for on both sides, since a successful driver call alone would not prove
  // that the body received the right code.
  for (const Write& w : writes) {
    EXPECT_NE(j.find(std::string("gp_camera_set_single_config(") + w.driver + ") -> 0"),
              std::string::npos)
        << w.driver;
    EXPECT_NE(seen.find(w.body), std::string::npos) << w.body;
  }
  EXPECT_EQ(j.find("0x00000060"), std::string::npos) << "a value was refused:\n" << j;
}

// A body that has no frame yet (0xA102) or is busy for longer than the
// driver waits: the frames are skipped, live view goes on, and the picture comes.
TEST_F(HostCaptureTest, NotReadyAndBusyLiveViewFramesAreSkipped) {
  // Two causes with the same expected outcome: the body says it has no frame, or it answers the
  // frame request as busy, 80 times over.
  for (const char* fault : {R"("not_ready_frames": 80)",
                            R"("busy": [{"operation": "0x9153", "skip": 0, "count": 80}])"}) {
    SCOPED_TRACE(fault);
    // Each fault needs a body of its own, because the scenario is handed over at its start. The
    // fixture's body and host stay unused in this test.
    BodyRun faulty;
    const std::string scenario = std::string(R"({"faults": {)") + fault + "}}";
    ASSERT_GT(faulty.start(scenario), 0);
    HostRun run{QStringLiteral(VX_CAMERA_MODULE_DIR)};
    faulty.aim(run);
    const QString file = run.folder() + QStringLiteral("/pic.jpg");
    const HostResult r = run.run(
        {QStringLiteral("1"), QStringLiteral("File=") + file + QStringLiteral("\\tAuto=1")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const std::string j = fileText(run.journalPath());
    // Without this check the test could also pass when the fault never reached the library.
    EXPECT_NE(j.find("EdsDownloadEvfImage(camera#2, evf#4) -> 0x0000A102"), std::string::npos) << j;
    EXPECT_NE(j.find("gp_camera_trigger_capture() -> 0"), std::string::npos) << j;
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_GE(countOf(faulty.journal(), "\nframe "), 1) << "live view went on";
  }
}

TEST_F(HostCaptureTest, FailedAutofocusEndsTheCaptureWithTheFocusError) {
  // The failure has to be complete: an error answer with the focus code, no picture taken by the
  // body, no file on disk, and the half press let go all the same.
  startBody(R"(, "faults": {"autofocus_failures": true})");
  const HostResult r = host.run({QStringLiteral("1"), capture()});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("-1\t"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("0x00008D01"))) << r.out.toStdString();
  const std::string seen = body.journal();
  EXPECT_NE(seen.find("focus fail"), std::string::npos) << seen;
  // The search is for a journal line that begins with "capture", so the word inside another line
  // does not count.
  EXPECT_EQ(seen.find("\ncapture "), std::string::npos) << "a picture was taken";
  EXPECT_EQ(countOf(seen, "release off-half\n"), 1) << "the half press was not let go";
  EXPECT_FALSE(QFile::exists(picture));
}

TEST_F(HostCaptureTest, BodyLeavingDuringTheDownloadEndsWithAReasonAndKeepsTheOldPicture) {
  startBody(R"(, "faults": {"disconnect_during_transfer": true})");
  // A picture already lies at the target path, so a download that wrote straight into that file or
  // removed it on failure would be noticed.
  QFile old(picture);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("the picture of before");
  old.close();
  const HostResult r = host.run({QStringLiteral("1"), capture()}, 90000);
  EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
  ASSERT_TRUE(r.out.startsWith(QStringLiteral("-1\t"))) << r.out.toStdString();
  // "-1" and the tab are three characters, so anything longer means that some text follows them.
  EXPECT_GT(r.out.size(), 3) << "no reason given";
  EXPECT_EQ(fileBytes(picture), QByteArray("the picture of before"));
  EXPECT_NE(body.journal().find("fault disconnect-during-transfer"), std::string::npos);
  EXPECT_NE(journal().find("0x000000C1"), std::string::npos) << journal();
}

// A Swedish desktop with the driver's Swedish catalogue: the driver itself
// speaks Swedish there (its own client shows it), the capture still works.
TEST_F(HostCaptureTest, SwedishDesktopCapturesThroughTheDriversEnglishTexts) {
  startBody();
  const QString locales = host.folder() + QStringLiteral("/locale");
  QDir().mkpath(locales);
  QProcess localedef;
  // The locale is compiled into the test's own folder, so the system need not have Swedish set up.
  // LOCPATH below points the C library to it.
  localedef.start(QStringLiteral("localedef"),
                  {QStringLiteral("-i"), QStringLiteral("sv_SE"), QStringLiteral("-f"),
                   QStringLiteral("UTF-8"), locales + QStringLiteral("/sv_SE.UTF-8")});
  ASSERT_TRUE(localedef.waitForFinished(60000));
  ASSERT_TRUE(QDir(locales + QStringLiteral("/sv_SE.UTF-8")).exists()) << "no sv_SE locale";
  // The locale alone does not translate the driver's texts; they come from this catalogue, and
  // without it the driver would go on in English.
  ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/share/locale/sv/LC_MESSAGES/libgphoto2-6.mo")))
      << "libgphoto2-l10n is not installed";
  // LC_ALL would override LANG, and LANGUAGE would override it for messages, so neither may keep a
  // value from the machine the test runs on.
  for (const auto& [name, value] :
       {std::pair{"LOCPATH", locales}, std::pair{"LANG", QStringLiteral("sv_SE.UTF-8")},
        std::pair{"LC_ALL", QString()}, std::pair{"LANGUAGE", QString()}})
    host.set(QString::fromLatin1(name), value);

  QProcess client;  // the driver's own client in the same environment
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LOCPATH"), locales);
  env.insert(QStringLiteral("LANG"), QStringLiteral("sv_SE.UTF-8"));
  env.remove(QStringLiteral("LC_ALL"));
  env.remove(QStringLiteral("LANGUAGE"));
  env.insert(QStringLiteral("HOME"), host.folder() + QStringLiteral("/home"));
  client.setProcessEnvironment(env);
  const QString port = body.camera().section(QLatin1Char('@'), 1);
  client.start(
      QStringLiteral("gphoto2"),
      {QStringLiteral("--camera"), QStringLiteral("Canon EOS (WLAN)"), QStringLiteral("--port"),
       port, QStringLiteral("--get-config"), QStringLiteral("capturetarget")});
  // The language is checked only if the client ran and succeeded; otherwise the test goes on to
  // the capture without this proof. The client is waited for before the host starts, so in the
  // normal case the two do not use the body at the same time.
  if (client.waitForFinished(60000) && client.exitCode() == 0) {
    EXPECT_TRUE(
        QString::fromUtf8(client.readAllStandardOutput()).contains(QStringLiteral("Internt RAM")))
        << "the driver does not speak Swedish here: the test would prove nothing";
  }

  const HostResult r = host.run({QStringLiteral("1"), capture()});
  ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_EQ(fileBytes(picture), served);
  const std::string j = journal();
  EXPECT_NE(j.find("gp_camera_trigger_capture() -> 0"), std::string::npos) << j;
}

}  // namespace
}  // namespace gp2test
