// The C host of examples/c-host/ against the stand-in camera: one capture,
// the answer read, a picture name outside ASCII carried through the header's
// UTF-8 and UTF-16 routines; and the header usable from C99, refused by C89
// with a message that says so.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "HostProcess.h"
#include "HostRun.h"
#include "gtest/gtest.h"

namespace {

using vxtest::HostRun;

HostRun runCHost(const QStringList& args, const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "EDSDK_SIM_SCENARIO", "EDSDK_SIM_CONFIG"})
    env.remove(name);
  env.insert("XDG_CONFIG_HOME", home);
  vxtest::SuppressLibraryLeaks(env);
  return vxtest::runHost(args, VX_C_HOST, env);
}

TEST(CHost, TakesAPictureAndReadsTheAnswer) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString picture = home.filePath("bild åäö €.jpg");
  HostRun r = runCHost({VX_PLUGIN_MODULE, picture}, home.filePath("config"));
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "picture: " + picture + "\nangle: 0\nsettings changed: yes\n");
  QFile file(picture);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(2) == QByteArray("\xFF\xD8"));
  // The settings are stored now: the next capture changes none.
  r = runCHost({VX_PLUGIN_MODULE, picture}, home.filePath("config"));
  EXPECT_EQ(r.out, "picture: " + picture + "\nangle: 0\nsettings changed: no\n");

  const HostRun refused =
      runCHost({VX_PLUGIN_MODULE, home.filePath("missing/p.jpg")}, home.filePath("config"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out, "no picture: Bilden kan inte sparas som " +
                             home.filePath("missing/p.jpg") + ": mappen finns inte\n");
  const HostRun missing = runCHost({home.filePath("none.so"), picture}, home.filePath("config"));
  EXPECT_EQ(missing.exitCode, 3);
}

TEST(CHost, HeaderNeedsC99AndSaysSoToC89) {
  const struct {
    const char* standard;
    int exitCode;
    const char* says;
  } cases[] = {
      {"-std=c89", 1, "vxbstr.h needs C99 or later"},
      {"-std=c99", 0, ""},
      {"-std=c11", 0, ""},
  };
  for (const auto& c : cases) {
    QProcess cc;
    cc.start(VX_C_COMPILER, {c.standard, "-pedantic-errors", "-Wall", "-Wextra", "-Werror",
                             "-fsyntax-only", "-x", "c", VX_SOURCE_DIR "/include/vxbstr.h"});
    ASSERT_TRUE(cc.waitForFinished(60000));
    const QString err = QString::fromUtf8(cc.readAllStandardError());
    EXPECT_EQ(cc.exitCode() != 0, c.exitCode != 0) << c.standard << err.toStdString();
    EXPECT_TRUE(err.contains(c.says)) << c.standard << err.toStdString();
  }
}

}  // namespace
