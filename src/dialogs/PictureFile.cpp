#include "dialogs/PictureFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "camera/CamException.h"

namespace vx {
namespace {

bool NameTaken(const QString& name) {
  struct stat info;
  return ::lstat(QFile::encodeName(name).constData(), &info) == 0;
}

QString RandomLetters(int count) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  QString out;
  for (int i = 0; i < count; ++i)
    out += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
  return out;
}

}  // namespace

QString TemporarySiblingName(const QString& target) {
  const qsizetype slash = target.lastIndexOf(u'/');
  const QString folder = target.left(slash + 1);
  // ".~" + letters; as long as the room under the limit allows, at most 8 letters.
  const int room = kMaxPictureNameLength - int(folder.size()) - 2;
  const int letters = qMin(8, room);
  if (letters >= 1) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const QString name = folder + QStringLiteral(".~") + RandomLetters(letters);
      if (!NameTaken(name)) return name;
    }
  }
  throw ECamException(QStringLiteral("Filename ") + target + QStringLiteral(" too long"));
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
