#include "capture/PictureNames.h"

#include <QFile>
#include <QRandomGenerator>

#include "camera/CamException.h"

namespace vx {
namespace {

constexpr int kMaxLetters = 8;
constexpr int kMinOwnedLetters = 4;

QString RandomLetters(int count) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  QString out;
  for (int i = 0; i < count; ++i)
    out += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
  return out;
}

}  // namespace

bool FitsPictureLimits(const QString& name) {
  return name.size() <= kMaxPictureNameLength && name.toUtf8().size() <= kMaxPictureNameBytes;
}

QString SiblingNames::Pick() const { return prefix + RandomLetters(letters); }

SiblingNames NamesBeside(const QString& target, qint64 owner) {
  SiblingNames names;
  names.folder = target.left(target.lastIndexOf(u'/') + 1);
  const int room = qMin(kMaxPictureNameLength - int(names.folder.size()),
                        kMaxPictureNameBytes - int(names.folder.toUtf8().size()));
  const QString owned = QLatin1String(kSiblingMark) + QString::number(owner) + QLatin1Char('-');
  if (room >= owned.size() + kMinOwnedLetters)
    names.prefix = owned;
  else if (room >= 3)
    names.prefix = QLatin1String(kSiblingMark);
  names.letters = qMin(kMaxLetters, room - int(names.prefix.size()));
  return names;
}

PicturePathProblem CheckedPictureName(const QString& path) {
  if (path.contains(QChar(u'\0'))) return PicturePathProblem::HoldsNul;
  if (QFile::decodeName(QFile::encodeName(path)) != path)
    return PicturePathProblem::NotRepresentable;
  if (!FitsPictureLimits(path)) return PicturePathProblem::TooLong;
  if (path.isEmpty() || path.endsWith(u'/')) return PicturePathProblem::IsFolder;
  return PicturePathProblem::None;
}

void PictureNameTooLong(const QString& name) {
  throw ECamException(QStringLiteral("Filename ") + name + QStringLiteral(" too long"));
}

void PictureNotStored(const QString& target, const QString& reason) {
  throw ECamException(QStringLiteral("Could not store the picture as ") + target +
                      QStringLiteral(": ") + reason);
}

}  // namespace vx
