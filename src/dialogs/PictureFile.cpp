#include "dialogs/PictureFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "camera/CamException.h"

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

[[noreturn]] void TooLong(const QString& name) {
  throw ECamException(QStringLiteral("Filename ") + name + QStringLiteral(" too long"));
}

}  // namespace

void CheckPictureName(const QString& name) {
  if (!Fits(name)) TooLong(name);
}

QString CreateTemporarySibling(const QString& target) {
  const QString folder = target.left(target.lastIndexOf(u'/') + 1);
  // ".~" and up to 8 letters, as many as the limits leave room for; where they
  // leave less than three characters, the letters alone.
  const int room = qMin(kMaxPictureNameLength - int(folder.size()),
                        kMaxPictureNameBytes - int(folder.toUtf8().size()));
  const QString prefix = room >= 3 ? QStringLiteral(".~") : QString();
  const int letters = qMin(8, room - int(prefix.size()));
  if (letters < 1) TooLong(target);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const QString name = folder + prefix + RandomLetters(letters);
    if (name == target) continue;  // the host's file is written only by the move
    // O_EXCL: the name is ours alone; O_NOFOLLOW: a planted link is refused.
    const int fd = ::open(QFile::encodeName(name).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST && errno != ELOOP) {
      throw ECamException(QStringLiteral("Could not create a file beside ") + target +
                          QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    }
  }
  throw ECamException(QStringLiteral("Could not create a file beside ") + target);
}

void ReplaceFile(const QString& source, const QString& target) {
  if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) ==
      0)
    return;
  const QString reason = QString::fromLocal8Bit(std::strerror(errno));
  QFile::remove(source);
  throw ECamException(QStringLiteral("Could not store the picture as ") + target +
                      QStringLiteral(": ") + reason);
}

}  // namespace vx
