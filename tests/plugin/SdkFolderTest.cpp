/*
 * Checks how the SDK folder gets in front of PATH and how a library's version is then found
 * through PATH. The tests work in a temporary folder, and each sets PATH itself before the calls
 * it checks. PluginStateTest puts PATH and the plug-in state back afterwards, so the order of the
 * tests does not matter.
 */
#include <QDir>
#include <QTemporaryDir>

#include "PluginTestSupport.h"
#include "fixtures/FakeClock.h"
#include "platform/Folders.h"
#include "plugin/SdkFolder.h"

using namespace vx;

namespace {

using plugintest::PluginStateTest;

class PluginPrependToPath : public PluginStateTest {
 protected:
  void SetUp() override {
    PluginStateTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
  }
  QTemporaryDir dir_;
};

TEST_F(PluginPrependToPath, PutsTheFolderInFrontOfTheWholePath) {
  const QString folder = dir_.path();
  struct Case {
    QString oldPath;
    QString expected;
  };
  const QString longPath = "/x" + QString(298, 'p');  // 300 characters
  const QString shortPath = QString("/usr/bin:/bin").leftJustified(100, 'q');
  // The old PATH must come back uncut, even at 12000 characters (6 x 2000). An empty PATH gives
  // the folder alone: a colon after it would add an empty entry, which a path search takes for the
  // current folder.
  const Case cases[] = {
      {longPath, folder + ":" + longPath},
      {shortPath, folder + ":" + shortPath},
      {QString("/opt/p").repeated(2000), folder + ":" + QString("/opt/p").repeated(2000)},
      {"", folder},
  };
  for (const Case& c : cases) {
    vx::setPathVariable(c.oldPath);
    EXPECT_TRUE(PrependToPath(folder));
    EXPECT_EQ(vx::pathVariable(), c.expected);
  }
}

TEST_F(PluginPrependToPath, AMissingFolderLeavesPathAlone) {
  vx::setPathVariable("/usr/bin:/bin");
  EXPECT_FALSE(PrependToPath(dir_.filePath("missing")));
  EXPECT_FALSE(PrependToPath(""));
  QFile file(dir_.filePath("plain"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  EXPECT_FALSE(PrependToPath(file.fileName()));
  EXPECT_EQ(vx::pathVariable(), "/usr/bin:/bin");
}

TEST_F(PluginPrependToPath, PrepareSdkFolderRunsOncePerProcess) {
  vx::ScopedModuleFolder module(dir_.path());
  vxtest::FakeClock clock;
  vx::ScopedClock scoped(clock);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("Canon_EOS_SDK_redist"));
  QFile log(dir_.filePath("eoslog.txt"));
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  log.write("old line\r\n");
  // Closing writes out QFile's buffer, so the old line is on disk before PrepareSdkFolder restarts
  // the log.
  log.close();
  vx::setPathVariable("/usr/bin");

  PrepareSdkFolder();
  EXPECT_TRUE(pluginState().sdkFolderReady);
  EXPECT_EQ(vx::pathVariable(), dir_.filePath("Canon_EOS_SDK_redist") + ":/usr/bin");
  EXPECT_EQ(plugintest::readAll(log.fileName()), "2014-07-18 12:00:00 Init\r\n");

  // A second call that prepended again would show the folder twice in PATH.
  PrepareSdkFolder();
  EXPECT_EQ(vx::pathVariable(), dir_.filePath("Canon_EOS_SDK_redist") + ":/usr/bin");
  EXPECT_EQ(plugintest::readAll(log.fileName()), "2014-07-18 12:00:00 Init\r\n");
}

TEST_F(PluginPrependToPath, FileVersionTextIsFoundThroughPath) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("redist"));
  // The shift binds tighter than the bar: 2 << 16 | 14 is 0x0002000E, which reads back as 2.14.
  plugintest::writeVersionedFile(dir_.filePath("redist/EDSDK.DLL"), 2 << 16 | 14, 0 << 16 | 3);
  plugintest::writeVersionedFile(dir_.filePath("EdsImage.dll"), 1 << 16 | 2, 3 << 16 | 4);
  QFile plain(dir_.filePath("plain.dll"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write(QByteArray(200, 'x'));
  plain.close();
  // The first entry does not exist, so the search has to go on to the second.
  vx::setPathVariable("/nonexistent:" + dir_.filePath("redist"));

  EXPECT_EQ(GetFileVersionText("EDSDK.DLL"), "2.14.0.3");
  EXPECT_EQ(GetFileVersionText(dir_.filePath("EdsImage.dll")), "1.2.3.4");
  EXPECT_EQ(GetFileVersionText("EdsImage.dll"), std::nullopt);  // not on PATH
  EXPECT_EQ(GetFileVersionText(plain.fileName()), std::nullopt);
  EXPECT_EQ(GetFileVersionText("missing.dll"), std::nullopt);
}

}  // namespace
