/*
 * Checks where the platform layer finds its module, host, temporary and system folders, whose
 * paths end in a slash. The temporary folder tests work with real permission bits and links. A
 * runtime folder is taken when it is private to its owner; otherwise a subfolder named after the
 * effective user id is used, and a link or an open folder already under that name gives an empty
 * result.
 */
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "fixtures/ScopedEnv.h"
#include "gtest/gtest.h"
#include "platform/Folders.h"

namespace {

using vxtest::ScopedEnv;

// lstat reads the entry itself, so a link in place of the folder would not pass on the bits of its
// target.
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
  // The returned pointer leads into a static buffer inside the probe, so the text is copied into a
  // QString before dlclose may unmap the module.
  EXPECT_EQ(QString::fromUtf8(folder()), expected);
  EXPECT_NE(expected, vx::hostFolder());
  dlclose(probe);
}

TEST(PlatformFolders, ModuleFolderOverrideAddsSeparatorAndRestores) {
  const QString real = vx::moduleFolder();
  {
    vx::ScopedModuleFolder guard("/some/where");
    EXPECT_EQ(vx::moduleFolder(), "/some/where/");
  }
  EXPECT_EQ(vx::moduleFolder(), real);
}

TEST(PlatformFolders, TempFolderIsTheRuntimeFolderWhenPrivate) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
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
  // The first pass gives a runtime folder open to others, the second an empty value; both must end
  // in the same private subfolder. The second pass also meets the subfolder left by the first and
  // must accept it.
  for (const QByteArray& runtime : {QFile::encodeName(shared.path()), QByteArray()}) {
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime);
    ScopedEnv tmpEnv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString folder = vx::tempFolder();
    EXPECT_EQ(folder, tmp.path() + QString("/vxplugin-%1/").arg(geteuid()));
    EXPECT_EQ(modeOf(folder), 0700u);
  }
}

TEST(PlatformFolders, TempFolderRefusesPlantedLinkOrOpenFolder) {
  QTemporaryDir tmp, target;
  ASSERT_TRUE(tmp.isValid() && target.isValid());
  const QString own = tmp.path() + QString("/vxplugin-%1").arg(geteuid());
  ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", QByteArray());
  ScopedEnv tmpEnv("TMPDIR", QFile::encodeName(tmp.path()));

  ASSERT_TRUE(QFile::link(target.path(), own));
  EXPECT_EQ(vx::tempFolder(), QString());
  ASSERT_TRUE(QFile::remove(own));

  ASSERT_TRUE(QDir().mkdir(own));
  // The bits from mkdir depend on the umask, so chmod fixes them. With 0755 others can read and
  // enter the folder but not write, and that is already enough to refuse it.
  ASSERT_EQ(chmod(QFile::encodeName(own).constData(), 0755), 0);
  EXPECT_EQ(vx::tempFolder(), QString());
}

TEST(PlatformFolders, SystemFoldersAreLibraryFolders) {
  for (const QString& folder : {vx::windowsFolder(), vx::systemFolder()}) {
    EXPECT_TRUE(folder.endsWith('/')) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  }
}

}  // namespace
