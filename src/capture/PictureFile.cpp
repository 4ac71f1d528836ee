#include "capture/PictureFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstring>

#include "camera/CamException.h"
#include "capture/PictureNames.h"

namespace vx {
namespace {

QString FolderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  if (slash < 0) return QStringLiteral(".");
  return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name in the folder is (still) the file open as fd.
bool NamesFile(int folder, const QByteArray& name, int fd) {
  struct stat named {
  }, open{};
  return ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(fd, &open) == 0 && SameFile(named, open);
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

// What an existing file of that name in the folder is: None for nothing, a
// regular file, or a link to one or to nothing (the move replaces the link).
PicturePathProblem ProblemOfExisting(int folder, const QByteArray& name) {
  struct stat info {};
  if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? PicturePathProblem::None : ProblemOfErrno(errno);
  if (S_ISLNK(info.st_mode) && ::fstatat(folder, name.constData(), &info, 0) != 0)
    return PicturePathProblem::None;  // a dangling link
  if (S_ISDIR(info.st_mode)) return PicturePathProblem::IsFolder;
  return S_ISREG(info.st_mode) ? PicturePathProblem::None : PicturePathProblem::NotRegularFile;
}

// The process id a temporary file's name carries; 0 for other names.
pid_t OwnerOfSibling(const char* name) {
  if (std::strncmp(name, kSiblingMark, 2) != 0) return 0;
  const char* p = name + 2;
  long long pid = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits) pid = pid * 10 + (*p - '0');
  if (digits == 0 || *p != '-' || !p[1]) return 0;
  for (++p; *p; ++p)
    if (!((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9'))) return 0;
  return pid > 0 && pid <= INT_MAX ? pid_t(pid) : 0;
}

bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes name when it is a regular file that no process holds locked (the
// owner locks its temporary file for as long as it lives).
void RemoveIfUnheld(int folder, const char* name) {
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      NamesFile(folder, name, fd))
    ::unlinkat(folder, name, 0);
  ::close(fd);
}

// The temporary files of processes that are gone (killed during a download).
void RemoveLeftoverSiblings(int folder) {
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* entries = ::fdopendir(listed);
  if (!entries) {
    ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const pid_t owner = OwnerOfSibling(entry->d_name);
    if (owner != 0 && owner != ::getpid() && !ProcessRuns(owner))
      RemoveIfUnheld(folder, entry->d_name);
  }
  ::closedir(entries);
}

// Creates a new, empty file beside the folder's target, keeps it open as fd
// and names it in name. Returns 0, or the errno that refused it (ENAMETOOLONG
// when no name fits the limits, -1 when every name tried was taken).
int TryCreateSibling(const PictureFolder& folder, QByteArray& name, int& fd) {
  const SiblingNames names = NamesBeside(folder.target(), ::getpid());
  if (names.letters < 1) return ENAMETOOLONG;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const QString own = names.Pick();
    if (names.folder + own == folder.target()) continue;  // written only by the move
    name = QFile::encodeName(own);
    // O_EXCL: the name is ours alone; O_NOFOLLOW: a planted link is refused.
    fd = ::openat(folder.descriptor(), name.constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);  // held while we live: not a leftover
      return 0;
    }
    if (errno != EEXIST && errno != ELOOP) return errno;
  }
  return -1;
}

int OpenFolder(const QString& folder) {
  const QByteArray name = QFile::encodeName(folder);
  const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) return fd;
  // Writable but not readable: no listing, no folder sync, the rest works.
  return ::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

PictureFolder::PictureFolder(int fd, QString target, QByteArray fileName)
    : fd_(fd), target_(std::move(target)), fileName_(std::move(fileName)) {}

PictureFolder::~PictureFolder() { ::close(fd_); }

std::shared_ptr<const PictureFolder> PictureFolder::Open(const QString& path,
                                                         PicturePathProblem* problem) {
  PicturePathProblem found = CheckedPictureName(path);
  std::shared_ptr<PictureFolder> folder;
  if (found == PicturePathProblem::None) {
    const int fd = OpenFolder(FolderOf(path));
    if (fd < 0)
      found = ProblemOfErrno(errno);
    else
      folder.reset(
          new PictureFolder(fd, path, QFile::encodeName(path.mid(path.lastIndexOf(u'/') + 1))));
  }
  if (folder) found = ProblemOfExisting(folder->fd_, folder->fileName_);
  if (found == PicturePathProblem::None) {
    RemoveLeftoverSiblings(folder->fd_);
    QByteArray probe;
    int fd = -1;
    const int error = TryCreateSibling(*folder, probe, fd);
    if (error == 0) {
      ::unlinkat(folder->fd_, probe.constData(), 0);
      ::close(fd);
    } else {
      found = ProblemOfErrno(error);
    }
  }
  if (problem) *problem = found;
  if (found != PicturePathProblem::None) return nullptr;
  return folder;
}

TemporarySibling::TemporarySibling(std::shared_ptr<const PictureFolder> folder)
    : folder_(std::move(folder)) {
  const QString& target = folder_->target();
  const int error = TryCreateSibling(*folder_, name_, fd_);
  if (error == ENAMETOOLONG) PictureNameTooLong(target);
  if (error != 0)
    throw ECamException(QStringLiteral("Could not create a file beside ") + target +
                        (error > 0 ? QStringLiteral(": ") + ErrnoText(error) : QString()));
  struct stat kept {
  }, reached{};
  if (::fstat(fd_, &kept) != 0 ||
      ::stat(QFile::encodeName(writePath()).constData(), &reached) != 0 ||
      !SameFile(kept, reached)) {
    ::unlinkat(folder_->descriptor(), name_.constData(), 0);
    ::close(fd_);
    throw ECamException(QStringLiteral("Could not create a file beside ") + target +
                        QStringLiteral(": /proc/self/fd is not available"));
  }
}

TemporarySibling::~TemporarySibling() {
  if (!moved_ && NamesFile(folder_->descriptor(), name_, fd_))
    ::unlinkat(folder_->descriptor(), name_.constData(), 0);
  ::close(fd_);
}

QString TemporarySibling::path() const {
  const QString& target = folder_->target();
  return target.left(target.lastIndexOf(u'/') + 1) + QFile::decodeName(name_);
}

QString TemporarySibling::writePath() const {
  return QStringLiteral("/proc/self/fd/") + QString::number(fd_);
}

void TemporarySibling::MoveOverTarget() {
  const int folder = folder_->descriptor();
  const QString& target = folder_->target();
  if (::fsync(fd_) != 0) PictureNotStored(target, ErrnoText(errno));
  if (ProblemOfExisting(folder, folder_->fileName()) != PicturePathProblem::None)
    PictureNotStored(target, QStringLiteral("the path is not a regular file"));
  if (!NamesFile(folder, name_, fd_))
    PictureNotStored(target, QStringLiteral("the file beside it was replaced"));
  if (::renameat(folder, name_.constData(), folder, folder_->fileName().constData()) != 0)
    PictureNotStored(target, ErrnoText(errno));
  moved_ = true;
  // Whatever took the name in the one step: it must be the picture.
  if (!NamesFile(folder, folder_->fileName(), fd_))
    PictureNotStored(target, QStringLiteral("the file beside it was replaced during the move"));
  ::fsync(folder);  // the name change itself: best effort, not every file system syncs folders
}

void CheckPictureName(const QString& name) {
  if (!FitsPictureLimits(name)) PictureNameTooLong(name);
}

}  // namespace vx
