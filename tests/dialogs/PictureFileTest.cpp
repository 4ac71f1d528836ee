#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "camera/CamException.h"
#include "dialogs/PictureFile.h"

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

void ExpectFreshSibling(const QString& target, const QString& temporary) {
  EXPECT_NE(temporary, target);
  EXPECT_EQ(QFileInfo(temporary).absolutePath(), QFileInfo(target).absolutePath());
  EXPECT_LE(temporary.size(), kMaxPictureNameLength) << temporary.toStdString();
  EXPECT_LE(temporary.toUtf8().size(), kMaxPictureNameBytes) << temporary.toStdString();
  const QFileInfo info(temporary);
  EXPECT_TRUE(info.isFile());
  EXPECT_FALSE(info.isSymLink());
  EXPECT_EQ(info.size(), 0);
}

// Whatever the host's name leaves of the limits, the temporary name beside
// it fits them too, down to a name that leaves room for a single character.
TEST(PictureFileTest, TemporarySiblingFitsTheLimitsBesideEveryAcceptedName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (int nameLength : {1, 2, 3, 12}) {
    SCOPED_TRACE(nameLength);
    const QString folder = FolderOfLength(dir, kMaxPictureNameLength - nameLength);
    const QString target = folder + QString(nameLength, u'p');
    CheckPictureName(target);  // the host's name itself is accepted
    ExpectFreshSibling(target, CreateTemporarySibling(target));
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
  ExpectFreshSibling(target, CreateTemporarySibling(target));
}

TEST(PictureFileTest, NoTemporaryNameIsTheHostsOwnName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // One character of room, and every single-character name but the host's
  // own "a" already taken: no temporary name is left, and "a" is never made.
  const QString folder = FolderOfLength(dir, kMaxPictureNameLength - 1);
  const QString target = folder + u'a';
  for (char c : QByteArray("bcdefghijklmnopqrstuvwxyz0123456789")) {
    QFile taken(folder + QLatin1Char(c));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  }
  EXPECT_THROW(CreateTemporarySibling(target), ECamException);
  EXPECT_FALSE(QFile::exists(target));
}

TEST(PictureFileTest, ReplaceMovesTheFileOverTheTargetOrLeavesTheTarget) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath(QStringLiteral("a.jpg"));
  auto write = [](const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  write(target, "old");
  QString temporary = CreateTemporarySibling(target);
  write(temporary, "new picture");
  ReplaceFile(temporary, target);
  EXPECT_FALSE(QFile::exists(temporary));
  QFile done(target);
  ASSERT_TRUE(done.open(QIODevice::ReadOnly));
  EXPECT_EQ(done.readAll(), "new picture");

  // A target in a folder that is gone: the move fails, the temporary file goes.
  temporary = CreateTemporarySibling(target);
  EXPECT_THROW(ReplaceFile(temporary, dir.filePath(QStringLiteral("gone/a.jpg"))), ECamException);
  EXPECT_FALSE(QFile::exists(temporary));
  EXPECT_TRUE(QFile::exists(target));
}

}  // namespace
}  // namespace vx
