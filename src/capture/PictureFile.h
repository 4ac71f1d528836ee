#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace vx {

// The longest picture file name the camera component accepts: 254 characters,
// and at most 255 bytes as the vendor library takes it.
inline constexpr int kMaxPictureNameLength = 254;
inline constexpr int kMaxPictureNameBytes = 255;

// Why a picture could not be stored under a path, found before the shutter fires.
enum class PicturePathProblem {
  None,
  HoldsNul,          // a NUL character, which would cut the name short
  NotRepresentable,  // characters the file system's encoding cannot store
  TooLong,           // beyond the limits below or the file system's
  IsFolder,          // the path names a folder
  NotRegularFile,    // the path names a device, FIFO or socket (or a link to one)
  NoFolder,          // the folder does not exist
  NotWritable,       // the folder refuses new files (permissions, read-only, full)
};

// The folder a picture goes to, opened once when its path is checked. Every
// later step (the temporary file, the move over the host's file) works
// relative to this descriptor, so a folder renamed or swapped for a link
// after the check does not send the picture anywhere else.
class PictureFolder {
 public:
  // Checks that a picture can be stored as path (the name, the folder, an
  // existing file of that name, and a file created and removed beside it)
  // and opens its folder. On the way, temporary files that processes which
  // are gone left in the folder are removed. nullptr and the problem when
  // the picture cannot go there.
  static std::shared_ptr<const PictureFolder> Open(const QString& path,
                                                   PicturePathProblem* problem = nullptr);

  ~PictureFolder();
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  int descriptor() const { return fd_; }
  const QString& target() const { return target_; }         // the path as the host named it
  const QByteArray& fileName() const { return fileName_; }  // its last part, encoded

 private:
  PictureFolder(int fd, QString target, QByteArray fileName);
  int fd_;
  QString target_;
  QByteArray fileName_;
};

// A new, empty file beside the target (same folder, a name that did not
// exist, never through a symbolic link, within the limits above), kept open
// and locked for as long as this object lives. Its name says whose it is:
// ".~" and the process id before the random letters, so that a capture can
// tell the leftovers of a process that died from the files of one that runs.
class TemporarySibling {
 public:
  // Raises ECamException when no name fits or the folder refuses the file.
  explicit TemporarySibling(std::shared_ptr<const PictureFolder> folder);
  // Removes the file unless it took the target's name (and only while its
  // name is still this very file).
  ~TemporarySibling();
  TemporarySibling(const TemporarySibling&) = delete;
  TemporarySibling& operator=(const TemporarySibling&) = delete;

  // The name as a person sees it: the target's folder and the sibling's name.
  QString path() const;
  // A name that opens this very file whatever is done to its name in the
  // folder meanwhile: the process's own link to the kept descriptor. The
  // camera library writes the picture through it.
  QString writePath() const;

  // Moves the finished file over the target in one step (an existing target
  // that is a regular file or a link is replaced, never followed; anything
  // else is refused). The file reaches the disk before it takes the name, and
  // the folder's new entry before this returns. Raises ECamException, leaving
  // the target as it was, when the file is not complete on disk, the target
  // is no regular file, or the sibling's name no longer names this file.
  void MoveOverTarget();

 private:
  std::shared_ptr<const PictureFolder> folder_;
  QByteArray name_;
  int fd_ = -1;
  bool moved_ = false;
};

// Raises ECamException "Filename <name> too long", as the camera component
// would, when name does not fit the limits above.
void CheckPictureName(const QString& name);

}  // namespace vx
