/*
 * Checks reading and writing PATH, the search for a library along it, and loading, resolving and
 * freeing a shared library. Tests that change PATH or the current folder hold a guard that saves
 * the old value and puts it back at scope exit, since both belong to the whole process. The search
 * tests use empty files in temporary folders; the loading test uses the Qt library that the test
 * itself runs on.
 */
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include "gtest/gtest.h"
#include "platform/Environment.h"
#include "platform/LibraryLoader.h"

namespace {

// Restores PATH after the test.
class PathGuard {
 public:
  PathGuard() : old_(vx::pathVariable()) {}
  ~PathGuard() { vx::setPathVariable(old_); }

 private:
  QString old_;
};

void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(PlatformEnvironment, PathOfAnyLengthRoundTrips) {
  PathGuard guard;
  // The 9 characters repeated 800 times form one folder name path of 7200 characters, and the last
  // entry brings the value to 7209.
  const QString longPath = QString("/a/folder").repeated(800) + ":/usr/bin";
  ASSERT_TRUE(vx::setPathVariable(longPath));
  EXPECT_EQ(vx::pathVariable(), longPath);
  EXPECT_EQ(qgetenv("PATH"), longPath.toUtf8());
  EXPECT_EQ(vx::pathListSeparator(), QChar(':'));
}

TEST(PlatformLibraryLoader, SearchesPathFoldersInOrder) {
  PathGuard guard;
  QTemporaryDir first, second;
  ASSERT_TRUE(first.isValid() && second.isValid());
  touch(second.filePath("EDSDK.DLL"));
  touch(second.filePath("other.so"));
  touch(first.filePath("other.so"));
  QDir().mkdir(first.filePath("EDSDK.DLL.d"));
  // The two leading colons make empty entries and the next entry names a folder that does not
  // exist; the search must pass over these and still reach the two temporary folders.
  vx::setPathVariable("::/nonexistent:" + first.path() + ":" + second.path());

  struct Case {
    QString name;
    QString expected;
  };
  const Case cases[] = {
      {"EDSDK.DLL", second.filePath("EDSDK.DLL")},  // only in the second folder
      {"other.so", first.filePath("other.so")},     // the first folder wins
      {"edsdk.dll", ""},                            // names are case-sensitive
      {"EDSDK.DLL.d", ""},                          // a folder is no library
      {"missing.so", ""},
      {"", ""},
      {second.filePath("other.so"), second.filePath("other.so")},  // a path is taken as it is
      {first.filePath("EDSDK.DLL"), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vx::searchLibraryOnPath(c.name), c.expected) << c.name.toStdString();
  }
}

// Restores the current folder after the test.
class CurrentFolderGuard {
 public:
  CurrentFolderGuard() : old_(QDir::currentPath()) {}
  ~CurrentFolderGuard() { QDir::setCurrent(old_); }

 private:
  QString old_;
};

TEST(PlatformLibraryLoader, RelativePathFoldersAreNotSearched) {
  PathGuard path;
  CurrentFolderGuard current;
  QTemporaryDir work, vendor;
  ASSERT_TRUE(work.isValid() && vendor.isValid());
  QDir(work.path()).mkdir("lib");
  touch(work.filePath("EDSDK.DLL"));  // planted in the current folder
  touch(work.filePath("lib/EDSDK.DLL"));
  touch(work.filePath("lib/only-here.so"));
  touch(vendor.filePath("EDSDK.DLL"));
  ASSERT_TRUE(QDir::setCurrent(work.path()));
  // Both . and lib hold a matching file and stand ahead of the vendor folder, so a search that
  // honoured relative entries would return one of the planted files.
  vx::setPathVariable(".:lib:" + vendor.path());
  EXPECT_EQ(vx::searchLibraryOnPath("EDSDK.DLL"), vendor.filePath("EDSDK.DLL"));
  EXPECT_EQ(vx::searchLibraryOnPath("only-here.so"), "");
}

// dladdr finds the mapped object that holds the address of qVersion and gives its file name, so no
// install path has to be known here.
QString qtCorePath() {
  Dl_info info{};
  EXPECT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &info), 0);
  return QString::fromLocal8Bit(info.dli_fname);
}

TEST(PlatformLibraryLoader, LoadsByFullPathResolvesAndFrees) {
  const QString path = qtCorePath();
  ASSERT_TRUE(QFileInfo(path).isAbsolute());
  QString error;
  vx::LibraryHandle lib = vx::loadLibrary(path, &error);
  ASSERT_NE(lib, nullptr) << error.toStdString();
  EXPECT_EQ(vx::resolveSymbol(lib, "qVersion"), reinterpret_cast<void*>(&qVersion));
  EXPECT_EQ(vx::resolveSymbol(lib, "no_such_symbol_here"), nullptr);
  EXPECT_EQ(vx::resolveSymbol(nullptr, "qVersion"), nullptr);
  EXPECT_TRUE(vx::freeLibrary(lib));
  EXPECT_TRUE(vx::freeLibrary(nullptr));
}

TEST(PlatformLibraryLoader, RefusesRelativeAndReportsFailures) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  touch(dir.filePath("notelf.so"));
  // The first name must be refused for being relative, even where the system loader could find it
  // by its own search; the other two are full paths that fail as an absent file and as an empty
  // one.
  const QString cases[] = {"libQt6Core.so.6", dir.filePath("missing.so"),
                           dir.filePath("notelf.so")};
  for (const QString& path : cases) {
    QString error;
    EXPECT_EQ(vx::loadLibrary(path, &error), nullptr) << path.toStdString();
    EXPECT_FALSE(error.isEmpty()) << path.toStdString();
  }
}

}  // namespace
