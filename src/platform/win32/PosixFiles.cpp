#include <errno.h>
#include <io.h>
#include <sys/file.h>
#include <unistd.h>
#include <windows.h>

#include <iterator>

namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

int failWith(int error) {
  errno = error;
  return -1;
}

// Files opened for reading cannot be flushed through their own handle:
// a writable handle of the same file is opened for it.
int flushThroughWritableHandle(HANDLE readOnly) {
  wchar_t path[32768];
  const DWORD n = GetFinalPathNameByHandleW(readOnly, path, DWORD(std::size(path)), 0);
  if (n == 0 || n >= std::size(path)) return failWith(EIO);
  HANDLE writable =
      CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (writable == INVALID_HANDLE_VALUE) return failWith(EACCES);
  const BOOL flushed = FlushFileBuffers(writable);
  CloseHandle(writable);
  return flushed ? 0 : failWith(EIO);
}

}  // namespace

int fsync(int fd) {
  HANDLE handle = handleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) return failWith(EBADF);
  if (FlushFileBuffers(handle)) return 0;
  if (GetLastError() == ERROR_ACCESS_DENIED) return flushThroughWritableHandle(handle);
  return failWith(EIO);
}

int flock(int fd, int operation) {
  HANDLE handle = handleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) return failWith(EBADF);
  OVERLAPPED whole{};
  if (operation & LOCK_UN) {
    return UnlockFileEx(handle, 0, MAXDWORD, MAXDWORD, &whole) ? 0 : failWith(EINVAL);
  }
  DWORD flags = (operation & LOCK_EX) ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  if (operation & LOCK_NB) flags |= LOCKFILE_FAIL_IMMEDIATELY;
  if (LockFileEx(handle, flags, 0, MAXDWORD, MAXDWORD, &whole)) return 0;
  return failWith(GetLastError() == ERROR_LOCK_VIOLATION ? EWOULDBLOCK : EINVAL);
}
