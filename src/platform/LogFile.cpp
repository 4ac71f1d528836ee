#include "platform/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace vx {

// A new file is created where none is; an existing name is looked at without
// opening it (O_PATH), and a regular file is then opened through its descriptor.
int openRegularFileToAppend(const QString& path, const char** refusal) {
  const QByteArray name = QFile::encodeName(path);
  const int created =
      ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (created >= 0 || errno != EEXIST) return created;
  const int found = ::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (found < 0) return -1;
  struct stat info {};
  int fd = -1;
  if (::fstat(found, &info) != 0) {
  } else if (S_ISLNK(info.st_mode)) {
    *refusal = "a symbolic link";
  } else if (!S_ISREG(info.st_mode)) {
    *refusal = "not a regular file";
  } else {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(found);
    fd = ::open(self.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  ::close(found);
  return fd;
}

}  // namespace vx
