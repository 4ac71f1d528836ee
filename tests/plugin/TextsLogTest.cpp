#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "PluginTestSupport.h"
#include "fixtures/FakeClock.h"
#include "fixtures/ScopedEnv.h"
#include "platform/Folders.h"
#include "plugin/PickText.h"
#include "plugin/WriteLog.h"

using namespace vx;

namespace {

using plugintest::PluginStateTest;
using plugintest::readAll;

class PluginPickText : public PluginStateTest {};

TEST_F(PluginPickText, HostTranslationOrSwedish) {
  const QString en = "Could not save settings.";
  const QString sv = "Kunde inte spara inställningar.";
  EXPECT_EQ(PickText(en, sv), sv);  // no list

  struct Case {
    QString lines;
    QString expected;
  };
  // An entry is split at its first '=', so "a=b" is a whole translation. The English text is
  // matched without regard to case but with its spaces, and the first match wins. No match, no '='
  // or an empty translation falls back to the Swedish text.
  const Case cases[] = {
      {"Could not save settings.=Could not save settings.", en},
      {"could NOT save SETTINGS.=Shown", "Shown"},
      {"Could not save settings.=", sv},
      {"Other=x\nCould not save settings.=first\nCould not save settings.=second", "first"},
      {"Could not save settings.=a=b", "a=b"},
      {"Could not save settings.", sv},
      {"Could not save settings =x", sv},
      {"", sv},
  };
  for (const Case& c : cases) {
    SetTranslations(c.lines);
    EXPECT_EQ(PickText(en, sv), c.expected) << c.lines.toStdString();
  }
  FreeTranslations();
  EXPECT_EQ(PickText(en, sv), sv);
}

class PluginWriteLog : public PluginStateTest {
 protected:
  void SetUp() override {
    PluginStateTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
  }
  QString logPath() const { return dir_.filePath("eoslog.txt"); }
  void createEmptyLog() {
    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  // The order of these members matters: folder_ needs the path of dir_, and scopedClock_ refers to
  // clock_, so each must be built after, and destroyed before, what it uses.
  QTemporaryDir dir_;
  vx::ScopedModuleFolder folder_{dir_.path()};
  // A VXPLUGIN_LOG inherited from the caller's environment would draw the lines away from
  // eoslog.txt.
  vxtest::ScopedEnv noNamedLog_{"VXPLUGIN_LOG", nullptr};
  vxtest::FakeClock clock_;
  vx::ScopedClock scopedClock_{clock_};
};

TEST_F(PluginWriteLog, NothingIsWrittenOrCreatedWithoutTheFile) {
  WriteLog("Connect");
  WriteLog("Init", true);
  EXPECT_FALSE(QFile::exists(logPath()));
}

TEST_F(PluginWriteLog, AppendsStampedLinesInUtf8) {
  createEmptyLog();
  WriteLog("Init");
  // The step is in milliseconds: 61 seconds take the stamp from 12:00:00 to 12:01:01.
  clock_.advance(61 * 1000);
  WriteLog("Ansluter – åäö");
  EXPECT_EQ(readAll(logPath()),
            QByteArray("2014-07-18 12:00:00 Init\r\n2014-07-18 12:01:01 Ansluter \xE2\x80\x93 "
                       "\xC3\xA5\xC3\xA4\xC3\xB6\r\n"));
}

TEST_F(PluginWriteLog, RestartBeginsANewFile) {
  createEmptyLog();
  WriteLog("old 1");
  WriteLog("old 2");
  WriteLog("Init", true);
  WriteLog("after");
  EXPECT_EQ(readAll(logPath()), "2014-07-18 12:00:00 Init\r\n2014-07-18 12:00:00 after\r\n");
}

TEST_F(PluginWriteLog, ALockedOrUnwritableLogDropsTheLine) {
  createEmptyLog();
  {
    QFile holder(logPath());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    // A flock lock belongs to the open file, not to the process, so this one also shuts out the
    // file that WriteLog opens itself. It goes when holder closes at the end of the block, and the
    // next line gets through.
    ASSERT_EQ(flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    WriteLog("lost");
  }
  EXPECT_EQ(readAll(logPath()), "");
  WriteLog("kept");
  EXPECT_EQ(readAll(logPath()), "2014-07-18 12:00:00 kept\r\n");

  // A folder in place of the file: the line is lost without an error.
  ASSERT_TRUE(QFile::remove(logPath()));
  ASSERT_TRUE(QDir(dir_.path()).mkdir("eoslog.txt"));
  WriteLog("into a folder");
  EXPECT_TRUE(QFileInfo(logPath()).isDir());
}

// An installed module folder is not writable: the environment names a log
// file anywhere, created by the first line, and it takes the place of
// eoslog.txt. A file that cannot be made loses its lines without an error.
TEST_F(PluginWriteLog, TheFileTheEnvironmentNamesIsCreatedAndUsedInstead) {
  createEmptyLog();
  QTemporaryDir elsewhere;
  const QString named = elsewhere.filePath("vx.log");
  {
    vxtest::ScopedEnv env("VXPLUGIN_LOG", QFile::encodeName(named));
    WriteLog("old");
    WriteLog("Init", true);
    WriteLog("after");
  }
  EXPECT_EQ(readAll(named), "2014-07-18 12:00:00 Init\r\n2014-07-18 12:00:00 after\r\n");
  EXPECT_EQ(readAll(logPath()), "");
  // With the variable back to the fixture's setting, lines go to eoslog.txt again.
  WriteLog("switch file again");
  EXPECT_EQ(readAll(logPath()), "2014-07-18 12:00:00 switch file again\r\n");

  const QString unmakeable = elsewhere.filePath("missing/vx.log");
  vxtest::ScopedEnv env("VXPLUGIN_LOG", QFile::encodeName(unmakeable));
  WriteLog("lost");
  EXPECT_FALSE(QFile::exists(unmakeable));
}

// What the environment names may be anything: a link is never followed, a
// FIFO never opened (it would block) nor removed; a restart empties a
// regular file in place. Each target that is skipped is named on standard
// error once.
TEST_F(PluginWriteLog, ANamedTargetThatIsNoRegularFileIsLeftAlone) {
  QTemporaryDir elsewhere;
  const QString users = elsewhere.filePath("users.txt");
  {
    QFile f(users);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the user's own text");
  }
  const QString link = elsewhere.filePath("link.log");
  ASSERT_TRUE(QFile::link(users, link));
  const QString fifo = elsewhere.filePath("fifo.log");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& target : {link, fifo}) {
    SCOPED_TRACE(target.toStdString());
    vxtest::ScopedEnv env("VXPLUGIN_LOG", QFile::encodeName(target));
    testing::internal::CaptureStderr();
    WriteLog("Init", true);
    WriteLog("more");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(QString::fromStdString(said).count(target), 1) << said;
  }
  EXPECT_EQ(readAll(users), "the user's own text");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  struct stat info {};
  ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  // A regular file keeps its inode (and so its links and owner) on restart.
  const QString kept = elsewhere.filePath("kept.log");
  vxtest::ScopedEnv env("VXPLUGIN_LOG", QFile::encodeName(kept));
  WriteLog("first");
  const QString hardLink = elsewhere.filePath("hard.log");
  ASSERT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(hardLink).constData()),
            0);
  WriteLog("Init", true);
  EXPECT_EQ(readAll(hardLink), "2014-07-18 12:00:00 Init\r\n");
}

}  // namespace
