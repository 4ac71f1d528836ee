/*
 * Checks the folder lookups against the real file system, where returned paths end in a slash. The
 * temp folder tests steer vx::tempFolder() through XDG_RUNTIME_DIR and TMPDIR: a private runtime
 * folder is taken first, then a folder named after the user id below TMPDIR, then one with a
 * random suffix if that name is taken. ScopedEnv holds the variables for the span of a test, and
 * the permission bits are read back from disk.
 */
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "fixtures/ScopedEnv.h"
#include "gtest/gtest.h"
#include "platform/Folders.h"

namespace {

using vxtest::ScopedEnv;

// Permission bits without the file type. lstat does not follow a link named by the path; if it
// fails, the test is marked failed and the zeroed struct yields 0.
mode_t modeOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0);
  return st.st_mode & 0777;
}

TEST(PlatformFolders, ModuleAndHostFolderAreTheExecutablesFolderHere) {
  // The platform library is linked into the test executable, so both name its folder.
  const QString exeFolder = QCoreApplication::applicationDirPath() + "/";
  EXPECT_EQ(vx::moduleFolder(), exeFolder);
  EXPECT_EQ(vx::hostFolder(), exeFolder);
}

TEST(PlatformFolders, ModuleFolderOfASharedModuleIsItsOwnFolderNotTheHosts) {
  void* probe = dlopen(VX_FOLDER_PROBE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(probe, nullptr) << dlerror();
  using Folder = const char* (*)();
  const auto folder = reinterpret_cast<Folder>(dlsym(probe, "vxProbeModuleFolder"));
  ASSERT_NE(folder, nullptr);
  const QString expected = QFileInfo(VX_FOLDER_PROBE).absolutePath() + "/";
  // The text is copied into a QString before dlclose, since the returned pointer may refer to
  // memory of the probe.
  EXPECT_EQ(QString::fromUtf8(folder()), expected);
  // The probe has to lie outside the executable's folder, or the check above could not tell the
  // two answers apart.
  EXPECT_NE(expected, vx::hostFolder());
  dlclose(probe);
}

TEST(PlatformFolders, ModuleFolderOverrideAddsSeparatorAndRestores) {
  const QString real = vx::moduleFolder();
  {
    // The override lasts as long as the guard, so the inner block ends it before the real folder
    // is compared again.
    vx::ScopedModuleFolder guard("/some/where");
    EXPECT_EQ(vx::moduleFolder(), "/some/where/");
  }
  EXPECT_EQ(vx::moduleFolder(), real);
}

TEST(PlatformFolders, TempFolderIsTheRuntimeFolderWhenPrivate) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Mode 0700 is what qualifies a runtime folder; the next test opens one to everybody and sees it
  // passed over.
  ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
  ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
  EXPECT_EQ(vx::tempFolder(), dir.path() + "/");
}

TEST(PlatformFolders, TempFolderFallsBackToPrivateSubfolderOfTmp) {
  QTemporaryDir shared;
  ASSERT_TRUE(shared.isValid());
  ASSERT_EQ(chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  // Two reasons to fall back: a runtime folder open to others and an empty variable. Both rounds
  // share tmp, so the second must accept the folder the first one made.
  for (const QByteArray& runtime : {QFile::encodeName(shared.path()), QByteArray()}) {
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime);
    ScopedEnv tmpEnv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString folder = vx::tempFolder();
    EXPECT_EQ(folder, tmp.path() + QString("/vxplugin-%1/").arg(geteuid()));
    EXPECT_EQ(modeOf(folder), 0700u);
  }
}

// Another user (or a link, or an open folder) holding the fixed name does not
// take the folder away: a private folder of a name no one can foresee is
// made, and the next call (as the next process) finds it again. What holds
// the fixed name stays as it is.
TEST(PlatformFolders, TempFolderAvoidsANameTakenByAnyoneElse) {
  QTemporaryDir target;
  ASSERT_TRUE(target.isValid());
  const auto plantLink = [&](const QString& own) { return QFile::link(target.path(), own); };
  const auto plantOpenFolder = [](const QString& own) {
    return QDir().mkdir(own) && chmod(QFile::encodeName(own).constData(), 0777) == 0;
  };
  const auto plantOthersFolder = [](const QString& own) {
    // Any user id but our own will do; giving a folder away takes root, hence the skip below.
    return QDir().mkdir(own) &&
           chown(QFile::encodeName(own).constData(), geteuid() + 4242, getegid()) == 0;
  };
  const std::function<bool(const QString&)> squatters[] = {plantLink, plantOpenFolder,
                                                           plantOthersFolder};
  for (const auto& squat : squatters) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString own = tmp.path() + QString("/vxplugin-%1").arg(geteuid());
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", QByteArray());
    ScopedEnv tmpEnv("TMPDIR", QFile::encodeName(tmp.path()));
    // std::function objects cannot be compared with each other, so the entry is recognized by its
    // address, which needs the loop to run by reference.
    const bool othersFolder = &squat == &squatters[2];
    if (othersFolder && geteuid() != 0) {
      std::printf("another user's folder is planted only as root\n");
      continue;
    }
    ASSERT_TRUE(squat(own)) << own.toStdString();
    const QString folder = vx::tempFolder();
    ASSERT_TRUE(folder.startsWith(own + "-")) << folder.toStdString();
    // The suffix adds a dash, six characters and the closing slash: 1 + 6 + 1 = 8.
    EXPECT_EQ(folder.size(), own.size() + 8);  // "-XXXXXX/"
    EXPECT_EQ(modeOf(folder), 0700u);
    // The slash is cut off first, because a path ending in one would name a link's target and not
    // the link itself.
    EXPECT_FALSE(QFileInfo(folder.chopped(1)).isSymLink());
    EXPECT_EQ(vx::tempFolder(), folder);
    EXPECT_TRUE(QFileInfo(own).isSymLink() || QFileInfo(own).isDir());
    // Nothing may have been written through the planted link into its target.
    EXPECT_TRUE(QDir(target.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
  }
}

TEST(PlatformFolders, SystemFoldersAreLibraryFolders) {
  for (const QString& folder : {vx::windowsFolder(), vx::systemFolder()}) {
    EXPECT_TRUE(folder.endsWith('/')) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  }
}

}  // namespace
