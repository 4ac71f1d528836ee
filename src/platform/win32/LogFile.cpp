#include "platform/LogFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QDir>

namespace vx {

// Opened (or created) without following a link; what is no file on the disk
// (a link, a folder, a device such as NUL or COM1) is closed again unused.
int openRegularFileToAppend(const QString& path, const char** refusal) {
  const QString native = QDir::toNativeSeparators(path);
  const auto* name = reinterpret_cast<const wchar_t*>(native.utf16());
  HANDLE file =
      CreateFileW(name, GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A folder cannot be opened for writing at all: said as for a device.
    const DWORD attributes = GetFileAttributesW(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      *refusal = "not a regular file";
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *refusal = "not a regular file";
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    *refusal = "a symbolic link";
  } else {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_APPEND | _O_WRONLY);
    if (fd >= 0) return fd;
  }
  CloseHandle(file);
  return -1;
}

}  // namespace vx
