#include "dialogs/PictureFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "camera/CamException.h"
#include "platform/FileRename.h"

namespace vx {
namespace {

bool Fits(const QString& name) {
  return name.size() <= kMaxPictureNameLength && name.toUtf8().size() <= kMaxPictureNameBytes;
}

QString RandomLetters(int count) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  QString out;
  for (int i = 0; i < count; ++i)
    out += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
  return out;
}

QString FolderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  if (slash < 0) return QStringLiteral(".");
  return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// fsync of a file or folder; false with errno set on failure.
bool SyncToDisk(const QByteArray& name, int flags) {
  const int fd = ::open(name.constData(), flags | O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

PicturePathProblem ProblemOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return PicturePathProblem::NoFolder;
    case ENAMETOOLONG:
      return PicturePathProblem::TooLong;
    case EISDIR:
      return PicturePathProblem::IsFolder;
    default:
      return PicturePathProblem::NotWritable;
  }
}

// Creates a new, empty file beside target (see CreateTemporarySibling) and
// names it in name. Returns 0, or the errno that refused it (ENAMETOOLONG when
// no name fits the limits, -1 when every name tried was taken).
int TryCreateSibling(const QString& target, QString& name) {
  const QString folder = target.left(target.lastIndexOf(u'/') + 1);
  // ".~" and up to 8 letters, as many as the limits leave room for; where they
  // leave less than three characters, the letters alone.
  const int room = qMin(kMaxPictureNameLength - int(folder.size()),
                        kMaxPictureNameBytes - int(folder.toUtf8().size()));
  const QString prefix = room >= 3 ? QStringLiteral(".~") : QString();
  const int letters = qMin(8, room - int(prefix.size()));
  if (letters < 1) return ENAMETOOLONG;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    name = folder + prefix + RandomLetters(letters);
    if (name == target) continue;  // the host's file is written only by the move
    // O_EXCL: the name is ours alone; O_NOFOLLOW: a planted link is refused.
    const int fd = ::open(QFile::encodeName(name).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return 0;
    }
    if (errno != EEXIST && errno != ELOOP) return errno;
  }
  return -1;
}

[[noreturn]] void TooLong(const QString& name) {
  throw ECamException(QStringLiteral("Filename ") + name + QStringLiteral(" too long"));
}

}  // namespace

PicturePathProblem CheckPicturePath(const QString& path) {
  if (path.contains(QChar(u'\0'))) return PicturePathProblem::HoldsNul;
  const QByteArray encoded = QFile::encodeName(path);
  if (QFile::decodeName(encoded) != path) return PicturePathProblem::NotRepresentable;
  if (!Fits(path)) return PicturePathProblem::TooLong;
  if (path.isEmpty() || path.endsWith(u'/') || QFileInfo(path).isDir())
    return PicturePathProblem::IsFolder;
  const QFileInfo folder(FolderOf(path));
  if (!folder.isDir()) return PicturePathProblem::NoFolder;
  QString probe;
  const int error = TryCreateSibling(path, probe);
  if (error != 0) return ProblemOfErrno(error);
  QFile::remove(probe);
  return PicturePathProblem::None;
}

void CheckPictureName(const QString& name) {
  if (!Fits(name)) TooLong(name);
}

QString CreateTemporarySibling(const QString& target) {
  QString name;
  const int error = TryCreateSibling(target, name);
  if (error == 0) return name;
  if (error == ENAMETOOLONG) TooLong(target);
  throw ECamException(QStringLiteral("Could not create a file beside ") + target +
                      (error > 0
                           ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))
                           : QString()));
}

void ReplaceFile(const QString& source, const QString& target) {
  const QByteArray from = QFile::encodeName(source);
  const QByteArray to = QFile::encodeName(target);
  if (SyncToDisk(from, O_NOFOLLOW) && renameReplacing(from.constData(), to.constData())) {
    // The name change itself: best effort, as not every file system syncs folders.
    SyncToDisk(QFile::encodeName(FolderOf(target)), O_DIRECTORY);
    return;
  }
  const QString reason = QString::fromLocal8Bit(std::strerror(errno));
  QFile::remove(source);
  throw ECamException(QStringLiteral("Could not store the picture as ") + target +
                      QStringLiteral(": ") + reason);
}

}  // namespace vx
