// A host that nobody attends, or whose display or thread the plug-in cannot
// use: every call answers at once, with -1 and a text that says what to do,
// and the host process lives on.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "HostProcess.h"
#include "HostRun.h"
#include "gtest/gtest.h"

namespace {

using vxtest::HostRun;
using vxtest::runHost;

const QString kNobody =
    "Ingen finns där för att ta bilden (ingen skärm, eller VXPLUGIN_UNATTENDED=1): ange Auto=1 "
    "för att ta den på första livebilden, Timeout=SEKUNDER för att vänta så länge, eller visa "
    "dialogen på en skärm";

class UnattendedHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    env_.insert("XDG_CONFIG_HOME", home_.filePath("config"));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VXPLUGIN_UNATTENDED",
                             "XDG_SESSION_TYPE", "EDSDK_SIM_SCENARIO", "EDSDK_SIM_CONFIG"})
      env_.remove(name);
    vxtest::SuppressLibraryLeaks(env_);
  }
  QString picture() const { return home_.filePath("p.jpg"); }
  HostRun run(const QStringList& args) { return runHost(args, VX_HOST_PROGRAM, env_); }

  QTemporaryDir home_;
  QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
};

// Without a display nobody presses "Ta bild" or works the settings dialog:
// those calls end at once; an automatic capture, or one the host bounded,
// goes on.
TEST_F(UnattendedHost, DialogsThatNeedAPersonEndAtOnce) {
  const QString file = "File=" + picture();
  const struct {
    QStringList call;
    QString out;
  } cases[] = {
      {{"1", picture()}, "-1\t" + kNobody + "\n"},
      {{"1", file}, "-1\t" + kNobody + "\n"},
      {{"1", file + "\\tAuto=0"}, "-1\t" + kNobody + "\n"},
      {{"11", file + "\\tAuto=0"}, "-1\t" + kNobody + "\n"},
      {{"1", file + "\\tAuto=yes"},
       "-1\tAuto måste vara 1 för att ta bilden utan en person: yes\n"},
      {{"11", file + "\\tAuto=true"},
       "-1\tAuto måste vara 1 för att ta bilden utan en person: true\n"},
      {{"2", ""},
       "-1\tInställningsdialogen behöver en person, och ingen finns där (ingen skärm, eller "
       "VXPLUGIN_UNATTENDED=1): ge inställningarna med kommando 4, eller visa dialogen på en "
       "skärm\n"},
      {{"1", file + "\\tTimeout=0.3"}, "-1\tTagningen avbröts efter 0.3 sekunder\n"},
  };
  for (const auto& c : cases) {
    const HostRun r = run(c.call);
    EXPECT_EQ(r.out, c.out) << c.call.join(' ').toStdString() << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 1) << c.call.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(picture()));
  }
  // With a display named but VXPLUGIN_UNATTENDED=1 it is the same.
  env_.insert("VXPLUGIN_UNATTENDED", "1");
  env_.insert("DISPLAY", ":99");
  EXPECT_EQ(run({"1", file}).out, "-1\t" + kNobody + "\n");
  for (const QString& automatic : {QStringLiteral("1\t") + file + "\\tAuto=1", "11\t" + file}) {
    const QStringList call = automatic.split('\t');
    const HostRun r = run(call);
    EXPECT_EQ(r.exitCode, 0) << automatic.toStdString() << r.out.toStdString();
    EXPECT_TRUE(QFile::remove(picture())) << automatic.toStdString();
  }
}

// A camera whose live view never delivers a frame cannot hold an unattended
// capture: without a Timeout of the host's it is bounded to 60 seconds (the
// log says so), and a Timeout shortens that.
TEST_F(UnattendedHost, CaptureWithoutAFrameEndsAtItsBound) {
  QFile scenario(home_.filePath("no-frames.json"));
  ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
  scenario.write(R"({"cameras": [{"evfNotReadyFrames": 1000000000}]})");
  scenario.close();
  env_.insert("VXPLUGIN_LOG", home_.filePath("log.txt"));
  // Each process starts the log again.
  const auto log = [this] {
    QFile file(home_.filePath("log.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  env_.insert("EDSDK_SIM_SCENARIO", scenario.fileName());
  const HostRun r = run({"11", "File=" + picture() + "\\tTimeout=0.5"});
  EXPECT_EQ(r.out.toStdString(), "-1\tTagningen avbröts efter 0.5 sekunder\n");
  EXPECT_TRUE(log().contains("The capture is bounded to 0.5 seconds")) << log().toStdString();
  // The default bound, seen in the log of an automatic capture that succeeds.
  env_.remove("EDSDK_SIM_SCENARIO");
  EXPECT_EQ(run({"11", "File=" + picture()}).exitCode, 0);
  EXPECT_TRUE(log().contains("The capture is bounded to 60 seconds")) << log().toStdString();
}

// Qt's xcb platform would end the host on a display that is not there: the
// host gets -1 and what to do instead, and its other calls still work.
TEST_F(UnattendedHost, DisplayThatIsNotThereGivesTheReasonNotAnAbort) {
  env_.insert("DISPLAY", ":99");
  const HostRun r = run({"1", "File=" + picture() + "\\tAuto=1", "99", "x"});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_EQ(r.out,
            "-1\tSkärmen :99 kan inte öppnas: ingen X-server svarar där, eller så vägrade den "
            "anslutningen. Ange en X-server som kör i DISPLAY, eller ta bilden utan fönster: "
            "ingen DISPLAY, eller VXPLUGIN_UNATTENDED=1\n0\tx hopp\n");
  EXPECT_FALSE(QFile::exists(picture()));
}

// A host that calls from a second thread after the application object was
// made on the first gets the reason at once, and the first thread can still
// take a picture.
TEST(PluginThreads, CallFromAnotherThreadIsRefusedAtOnce) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", home.path());
  vxtest::SuppressLibraryLeaks(env);
  QProcess child;
  child.setProcessEnvironment(env);
  child.start(VX_THREAD_CHILD, {VX_PLUGIN_MODULE, home.filePath("p.jpg")});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString err = QString::fromUtf8(child.readAllStandardError());
  ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(QString::fromUtf8(child.readAllStandardOutput()).toStdString(),
            "main 0\n"
            "thread -1 Dll_ParamsW anropades i en annan tråd än programobjektets, där "
            "insticksprogrammets fönster finns: anropa den i den tråden\n"
            "main 0\n")
      << err.toStdString();
}

}  // namespace
