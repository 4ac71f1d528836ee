#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "camera/CamException.h"
#include "capture/PictureFile.h"

namespace vx {
namespace {

// A folder inside dir whose path (with its trailing "/") is exactly length
// characters long; the parts below dir are made of part.
QString FolderOfLength(const QTemporaryDir& dir, int length, QChar part = u'f') {
  QString folder = dir.path() + u'/';
  while (folder.size() < length) {
    const int room = length - int(folder.size()) - 1;  // one for the "/"
    // Pieces of at most 100, never leaving a remainder of a lone "/".
    const int piece = room > 100 ? qMin(100, room - 2) : room;
    if (piece < 1) break;
    folder += QString(piece, part) + u'/';
  }
  EXPECT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
  EXPECT_EQ(folder.size(), length) << folder.toStdString();
  return folder;
}

void Write(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
  file.write(bytes);
}

QByteArray Read(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

std::shared_ptr<const PictureFolder> OpenOrFail(const QString& path) {
  PicturePathProblem problem = PicturePathProblem::None;
  auto folder = PictureFolder::Open(path, &problem);
  EXPECT_TRUE(folder) << path.toStdString() << " problem " << int(problem);
  return folder;
}

void ExpectFreshSibling(const QString& target, const TemporarySibling& sibling) {
  const QString temporary = sibling.path();
  EXPECT_NE(temporary, target);
  EXPECT_EQ(QFileInfo(temporary).absolutePath(), QFileInfo(target).absolutePath());
  EXPECT_LE(temporary.size(), kMaxPictureNameLength) << temporary.toStdString();
  EXPECT_LE(temporary.toUtf8().size(), kMaxPictureNameBytes) << temporary.toStdString();
  const QFileInfo info(temporary);
  EXPECT_TRUE(info.isFile());
  EXPECT_FALSE(info.isSymLink());
  EXPECT_EQ(info.size(), 0);
}

// The names of the hidden temporary files in folder.
QStringList Siblings(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden);
}

// Whatever the host's name leaves of the limits, the temporary name beside
// it fits them too, down to a name that leaves room for a single character.
// Where there is room, the name carries the process id.
TEST(PictureFileTest, TemporarySiblingFitsTheLimitsBesideEveryAcceptedName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (int nameLength : {1, 2, 3, 12, 30}) {
    SCOPED_TRACE(nameLength);
    const QString folder = FolderOfLength(dir, kMaxPictureNameLength - nameLength);
    const QString target = folder + QString(nameLength, u'p');
    CheckPictureName(target);  // the host's name itself is accepted
    TemporarySibling sibling(OpenOrFail(target));
    ExpectFreshSibling(target, sibling);
    const QString owned = QStringLiteral(".~%1-").arg(getpid());
    EXPECT_EQ(QFileInfo(sibling.path()).fileName().startsWith(owned),
              nameLength >= owned.size() + 4);
  }
}

TEST(PictureFileTest, TemporarySiblingCountsBytesOfWideCharacters) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Two bytes a character: the byte limit is reached long before the length.
  const int wide = (kMaxPictureNameBytes - int(dir.path().toUtf8().size()) - 2 - 6) / 2;
  const QString folder = dir.path() + u'/' + QString(wide, QChar(0xE9)) + u'/';
  ASSERT_TRUE(QDir().mkpath(folder));
  const int bytesLeft = kMaxPictureNameBytes - int(folder.toUtf8().size());
  ASSERT_GT(bytesLeft, 3);
  const QString target = folder + QString(bytesLeft, u'p');
  CheckPictureName(target);
  TemporarySibling sibling(OpenOrFail(target));
  ExpectFreshSibling(target, sibling);
}

TEST(PictureFileTest, NoTemporaryNameIsTheHostsOwnName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // One character of room, and every single-character name but the host's
  // own "a" already taken: no temporary name is left, and "a" is never made.
  const QString folder = FolderOfLength(dir, kMaxPictureNameLength - 1);
  const QString target = folder + u'a';
  for (char c : QByteArray("bcdefghijklmnopqrstuvwxyz0123456789"))
    Write(folder + QLatin1Char(c), "");
  PicturePathProblem problem = PicturePathProblem::None;
  EXPECT_FALSE(PictureFolder::Open(target, &problem));
  EXPECT_EQ(problem, PicturePathProblem::NotWritable);
  EXPECT_FALSE(QFile::exists(target));
}

TEST(PictureFileTest, TheMoveTakesTheTargetsNameOrLeavesTheTarget) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath(QStringLiteral("a.jpg"));
  Write(target, "old");
  auto folder = OpenOrFail(target);
  {
    TemporarySibling sibling(folder);
    Write(sibling.writePath(), "new picture");  // as the camera library writes it
    sibling.MoveOverTarget();
  }
  EXPECT_EQ(Read(target), "new picture");
  EXPECT_EQ(Siblings(dir.path()), QStringList());

  // The sibling's name taken by another file: the move is refused, the target
  // stays, the other file stays where it is.
  TemporarySibling sibling(folder);
  Write(sibling.writePath(), "second picture");
  ASSERT_TRUE(QFile::remove(sibling.path()));
  Write(sibling.path(), "someone else's");
  EXPECT_THROW(sibling.MoveOverTarget(), ECamException);
  EXPECT_EQ(Read(target), "new picture");
  EXPECT_EQ(Read(sibling.path()), "someone else's");
}

// A name that holds a device, FIFO or socket, or a link to one, is refused
// when checked; one that turns into a FIFO after the check is refused at the
// move and stays as it is. A link to a regular file is replaced, not followed.
TEST(PictureFileTest, TargetsThatAreNoRegularFilesAreRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString fifo = dir.filePath(QStringLiteral("fifo"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString socketPath = dir.filePath(QStringLiteral("socket"));
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
               sizeof address.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("to-null"))));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  ASSERT_TRUE(
      QFile::link(dir.filePath(QStringLiteral("sub")), dir.filePath(QStringLiteral("to-sub"))));
  const struct {
    const char* name;
    PicturePathProblem problem;
  } cases[] = {
      {"fifo", PicturePathProblem::NotRegularFile},
      {"socket", PicturePathProblem::NotRegularFile},
      {"to-null", PicturePathProblem::NotRegularFile},
      {"to-sub", PicturePathProblem::IsFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PicturePathProblem problem = PicturePathProblem::None;
    EXPECT_FALSE(PictureFolder::Open(dir.filePath(QLatin1String(c.name)), &problem));
    EXPECT_EQ(problem, c.problem);
  }
  ::close(sock);
  EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());

  const QString late = dir.filePath(QStringLiteral("late"));
  TemporarySibling sibling(OpenOrFail(late));
  Write(sibling.writePath(), "picture");
  ASSERT_EQ(mkfifo(QFile::encodeName(late).constData(), 0600), 0);
  EXPECT_THROW(sibling.MoveOverTarget(), ECamException);
  struct stat info {};
  ASSERT_EQ(lstat(QFile::encodeName(late).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  const QString users = dir.filePath(QStringLiteral("users.txt"));
  Write(users, "the user's file");
  const QString linked = dir.filePath(QStringLiteral("linked.jpg"));
  ASSERT_TRUE(QFile::link(users, linked));
  TemporarySibling over(OpenOrFail(linked));
  Write(over.writePath(), "picture");
  over.MoveOverTarget();
  EXPECT_FALSE(QFileInfo(linked).isSymLink());
  EXPECT_EQ(Read(linked), "picture");
  EXPECT_EQ(Read(users), "the user's file");
}

// The temporary files of a process that is gone are removed when the next
// path is checked there; those of running processes, held ones and other
// names stay.
TEST(PictureFileTest, LeftoversOfProcessesThatAreGoneAreRemoved) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const QString gone = QStringLiteral(".~%1-abcd1234").arg(child);
  const QString goneButHeld = QStringLiteral(".~%1-held").arg(child);
  const QString running = QStringLiteral(".~%1-abcd1234").arg(getppid());
  const QStringList others{QStringLiteral(".~abcd1234"), QStringLiteral(".~%1-").arg(child),
                           QStringLiteral(".~%1-ABC").arg(child)};
  for (const QString& name : QStringList{gone, goneButHeld, running} + others)
    Write(dir.filePath(name), "partial");
  QFile holder(dir.filePath(goneButHeld));
  ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
  ASSERT_EQ(flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".~%1-dir").arg(child)));

  OpenOrFail(dir.filePath(QStringLiteral("a.jpg")));
  QStringList expected = QStringList{goneButHeld, running} + others;
  expected.sort();
  EXPECT_EQ(Siblings(dir.path()), expected);
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral(".~%1-dir").arg(child))).isDir());
}

// A racer swaps the picture's folder for a link to another folder, again and
// again, while pictures are stored: every picture lands in the folder that
// was checked (wherever it has been moved to), none in the other one.
TEST(PictureFileTest, AFolderSwappedAfterTheCheckNeverRedirectsThePicture) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString named = dir.filePath(QStringLiteral("pictures"));
  const QString moved = dir.filePath(QStringLiteral("moved"));
  const QString other = dir.filePath(QStringLiteral("other"));
  ASSERT_TRUE(QDir().mkpath(other));
  constexpr int kTries = 300;
  int inChecked = 0, refused = 0;
  for (int i = 0; i < kTries; ++i) {
    QDir(named).removeRecursively();
    QDir(moved).removeRecursively();
    QFile::remove(named);
    ASSERT_TRUE(QDir().mkpath(named));
    const QString target = named + QStringLiteral("/a.jpg");
    std::atomic<bool> go{false};
    std::thread racer([&] {
      while (!go) std::this_thread::yield();
      ::rename(QFile::encodeName(named).constData(), QFile::encodeName(moved).constData());
      ::symlink(QFile::encodeName(other).constData(), QFile::encodeName(named).constData());
    });
    try {
      auto folder = PictureFolder::Open(target);
      go = true;
      if (folder) {
        TemporarySibling sibling(folder);
        Write(sibling.writePath(), "picture");
        sibling.MoveOverTarget();
      }
    } catch (const ECamException&) {
      ++refused;
    }
    go = true;
    racer.join();
    if (Read(moved + QStringLiteral("/a.jpg")) == "picture" ||
        (QFileInfo(named).isDir() && !QFileInfo(named).isSymLink() && Read(target) == "picture"))
      ++inChecked;
    ASSERT_FALSE(QFile::exists(other + QStringLiteral("/a.jpg"))) << "try " << i;
    ASSERT_EQ(Siblings(other), QStringList()) << "try " << i;
  }
  RecordProperty("stored_in_the_checked_folder", inChecked);
  RecordProperty("refused", refused);
  std::printf("folder race: %d tries, %d stored in the checked folder, %d refused\n", kTries,
              inChecked, refused);
  EXPECT_EQ(inChecked + refused, kTries);
}

// A racer replaces every temporary file it sees with a link to a victim file
// while pictures are stored: the victim is never written, and a move that
// succeeds leaves the whole picture under the host's name. (A racer that wins
// between the last look at the sibling and the move puts its link in the
// host's place, which it could do directly; the move then fails.)
TEST(PictureFileTest, ASiblingSwappedForALinkIsNeverWrittenThrough) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.filePath(QStringLiteral("pictures"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString victim = dir.filePath(QStringLiteral("victim"));
  Write(victim, "the victim's file");
  const QString target = folder + QStringLiteral("/a.jpg");
  std::atomic<bool> stop{false};
  std::atomic<int> swaps{0};
  std::thread racer([&] {
    const QByteArray link = QFile::encodeName(folder + QStringLiteral("/link"));
    while (!stop) {
      for (const QString& name : Siblings(folder)) {
        ::unlink(link.constData());
        ::symlink(QFile::encodeName(victim).constData(), link.constData());
        if (::rename(link.constData(), QFile::encodeName(folder + u'/' + name).constData()) == 0)
          ++swaps;
      }
    }
  });
  constexpr int kTries = 400;
  int stored = 0, refusedKept = 0, refusedReplaced = 0;
  for (int i = 0; i < kTries; ++i) {
    QFile::remove(target);
    Write(target, "old");
    const QByteArray picture = "picture " + QByteArray::number(i);
    bool moved = false;
    try {
      if (auto opened = PictureFolder::Open(target)) {
        TemporarySibling sibling(opened);
        std::this_thread::yield();
        Write(sibling.writePath(), picture);
        sibling.MoveOverTarget();
        moved = true;
      }
    } catch (const ECamException&) {
    }
    ASSERT_EQ(Read(victim), "the victim's file") << "try " << i;
    if (moved) {
      ASSERT_FALSE(QFileInfo(target).isSymLink()) << "try " << i;
      ASSERT_EQ(Read(target), picture) << "try " << i;
      ++stored;
    } else if (QFileInfo(target).isSymLink()) {
      ++refusedReplaced;
    } else {
      ASSERT_EQ(Read(target), "old") << "try " << i;
      ++refusedKept;
    }
  }
  stop = true;
  racer.join();
  RecordProperty("swaps", swaps.load());
  std::printf(
      "sibling race: %d tries, %d swaps, %d stored, %d refused with the old file kept, %d "
      "refused after the racer's link took the name\n",
      kTries, swaps.load(), stored, refusedKept, refusedReplaced);
  EXPECT_GT(swaps.load(), 0) << "the racer never reached a sibling";
}

}  // namespace
}  // namespace vx
