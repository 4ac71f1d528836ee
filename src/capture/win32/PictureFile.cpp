// The picture file on Windows: the folder is held open (not shared for
// deletion, so it cannot be renamed or replaced while a capture runs), the
// temporary file is created new and kept open, the camera library writes it
// by its name, and MoveFileEx puts it over the host's file in one step.
#include "capture/PictureFile.h"

#include <io.h>
#include <windows.h>

#include <QDir>
#include <QFile>
#include <string>

#include "camera/CamException.h"
#include "capture/PictureNames.h"

namespace vx {
namespace {

// The byte a living owner keeps locked: far beyond any picture, since a
// lock on Windows also bars other handles from the bytes it covers.
constexpr DWORD kOwnerLockHigh = 0x7FFFFFFF;

// The folder of a path with "/" separators, with its final "/".
QString FolderWithSlash(const QString& slashed) {
  return slashed.left(slashed.lastIndexOf(u'/') + 1);
}

std::wstring Native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

QString SystemText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  QString out = n ? QString::fromWCharArray(text, int(n)).trimmed()
                  : QStringLiteral("system error %1").arg(error);
  LocalFree(text);
  return out;
}

// A file's identity: its volume and its index there.
struct FileId {
  DWORD volume = 0, high = 0, low = 0;
  bool operator==(const FileId&) const = default;
};

bool IdOf(HANDLE file, FileId& id) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return false;
  id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return true;
}

// Opens path for its attributes only (folders too); a link itself, or what
// it leads to.
HANDLE OpenForQuery(const std::wstring& path, bool followLink) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     flags, nullptr);
}

// Whether path (not followed) is (still) the file of that identity.
bool NamesFile(const std::wstring& path, const FileId& id) {
  HANDLE named = OpenForQuery(path, false);
  if (named == INVALID_HANDLE_VALUE) return false;
  FileId found;
  const bool same = IdOf(named, found) && found == id;
  CloseHandle(named);
  return same;
}

// Whether path (not followed) is (still) the file open as handle. (Ask
// before the file is moved: Wine loses the volume of a renamed open file.)
bool NamesFile(const std::wstring& path, HANDLE open) {
  FileId id;
  return IdOf(open, id) && NamesFile(path, id);
}

bool IsNotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

PicturePathProblem ProblemOfError(DWORD error) {
  if (IsNotFound(error) || error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME)
    return PicturePathProblem::NoFolder;
  if (error == ERROR_FILENAME_EXCED_RANGE) return PicturePathProblem::TooLong;
  return PicturePathProblem::NotWritable;
}

// What an existing file of that path is: None for nothing, a regular file,
// or a link to one or to nothing (the move replaces the link); devices such
// as NUL or COM1 are no regular files.
PicturePathProblem ProblemOfExisting(const std::wstring& path) {
  HANDLE file = OpenForQuery(path, true);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (IsNotFound(error)) return PicturePathProblem::None;  // nothing, or a dangling link
    return error == ERROR_ACCESS_DENIED ? PicturePathProblem::NotWritable
                                        : PicturePathProblem::NotRegularFile;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  const bool known = disk && GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!known) return PicturePathProblem::NotRegularFile;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PicturePathProblem::IsFolder
                                                            : PicturePathProblem::None;
}

// The process id a temporary file's name carries; 0 for other names.
DWORD OwnerOfSibling(const QString& name) {
  if (!name.startsWith(QLatin1String(kSiblingMark))) return 0;
  const qsizetype dash = name.indexOf(u'-', 2);
  if (dash < 3 || dash > 12 || dash + 1 >= name.size()) return 0;
  bool digits = false;
  const qulonglong pid = name.mid(2, dash - 2).toULongLong(&digits);
  if (!digits || !name.at(2).isDigit()) return 0;
  for (QChar c : name.mid(dash + 1))
    if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))) return 0;
  return pid > 0 && pid <= MAXDWORD ? DWORD(pid) : 0;
}

bool ProcessRuns(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool runs = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return runs;
}

bool LockOwnerByte(HANDLE file) {
  OVERLAPPED at{};
  at.OffsetHigh = kOwnerLockHigh;
  return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

// Removes path when it is a regular file that no process holds locked (the
// owner locks its temporary file for as long as it lives).
void RemoveIfUnheld(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | DELETE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
      !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
      LockOwnerByte(file)) {
    FILE_DISPOSITION_INFO remove{TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
  }
  CloseHandle(file);
}

// The temporary files of processes that are gone (killed during a download).
void RemoveLeftoverSiblings(const QString& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search =
      FindFirstFileW(Native(folder + QLatin1String(kSiblingMark) + u'*').c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const QString name = QString::fromWCharArray(found.cFileName);
    const DWORD owner = OwnerOfSibling(name);
    if (owner != 0 && owner != GetCurrentProcessId() && !ProcessRuns(owner))
      RemoveIfUnheld(Native(folder + name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

QString Slashed(const QString& path) { return QDir::fromNativeSeparators(path); }

// Creates a new, empty file beside the folder's target, keeps it open as fd
// and names it in name. Returns 0, or the system error that refused it
// (ERROR_FILENAME_EXCED_RANGE when no name fits the limits, ERROR_FILE_EXISTS
// when every name tried was taken).
DWORD TryCreateSibling(const PictureFolder& folder, QByteArray& name, int& fd) {
  const QString target = Slashed(folder.target());
  const SiblingNames names = NamesBeside(target, GetCurrentProcessId());
  if (names.letters < 1) return ERROR_FILENAME_EXCED_RANGE;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const QString own = names.Pick();
    if ((names.folder + own).compare(target, Qt::CaseInsensitive) == 0)
      continue;  // written only by the move
    // CREATE_NEW: the name is ours alone, and a planted link is not followed.
    // Shared for writing (the camera library opens it by name) and for
    // deletion (the move), locked on one byte far beyond the data.
    HANDLE file = CreateFileW(Native(names.folder + own).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      LockOwnerByte(file);  // held while we live: not a leftover
      fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
      if (fd < 0) {
        DeleteFileW(Native(names.folder + own).c_str());
        CloseHandle(file);
        return ERROR_TOO_MANY_OPEN_FILES;
      }
      name = QFile::encodeName(own);
      return 0;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return error;
  }
  return ERROR_FILE_EXISTS;
}

// The folder held open; not shared for deletion, so that nobody renames or
// removes it (or a folder above it) while the handle lives.
int OpenFolder(const QString& folder, DWORD& error) {
  HANDLE handle =
      CreateFileW(Native(folder).c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(handle);
    error = ERROR_DIRECTORY;
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
  if (fd < 0) {
    CloseHandle(handle);
    error = ERROR_TOO_MANY_OPEN_FILES;
  }
  return fd;
}

}  // namespace

PictureFolder::PictureFolder(int fd, QString target, QByteArray fileName)
    : fd_(fd), target_(std::move(target)), fileName_(std::move(fileName)) {}

PictureFolder::~PictureFolder() { _close(fd_); }

std::shared_ptr<const PictureFolder> PictureFolder::Open(const QString& path,
                                                         PicturePathProblem* problem) {
  PicturePathProblem found = CheckedPictureName(Slashed(path));
  std::shared_ptr<PictureFolder> folder;
  const QString slashed = Slashed(path);
  const qsizetype slash = slashed.lastIndexOf(u'/');
  const QString folderPath = slash < 0 ? QStringLiteral("./") : slashed.left(slash + 1);
  if (found == PicturePathProblem::None) {
    DWORD error = 0;
    const int fd = OpenFolder(folderPath, error);
    if (fd < 0)
      found = ProblemOfError(error);
    else
      folder.reset(new PictureFolder(fd, path, QFile::encodeName(slashed.mid(slash + 1))));
  }
  if (folder) found = ProblemOfExisting(Native(slashed));
  if (found == PicturePathProblem::None) {
    RemoveLeftoverSiblings(folderPath);
    QByteArray probe;
    int fd = -1;
    const DWORD error = TryCreateSibling(*folder, probe, fd);
    if (error == 0) {
      DeleteFileW(Native(folderPath + QFile::decodeName(probe)).c_str());
      _close(fd);
    } else {
      found = ProblemOfError(error);
    }
  }
  if (problem) *problem = found;
  if (found != PicturePathProblem::None) return nullptr;
  return folder;
}

TemporarySibling::TemporarySibling(std::shared_ptr<const PictureFolder> folder)
    : folder_(std::move(folder)) {
  const QString& target = folder_->target();
  const DWORD error = TryCreateSibling(*folder_, name_, fd_);
  if (error == ERROR_FILENAME_EXCED_RANGE) PictureNameTooLong(target);
  if (error != 0)
    throw ECamException(QStringLiteral("Could not create a file beside ") + target +
                        QStringLiteral(": ") + SystemText(error));
}

TemporarySibling::~TemporarySibling() {
  const std::wstring own = Native(path());
  if (!moved_ && NamesFile(own, HandleOf(fd_))) DeleteFileW(own.c_str());
  _close(fd_);
}

QString TemporarySibling::path() const {
  return FolderWithSlash(Slashed(folder_->target())) + QFile::decodeName(name_);
}

// The camera library opens the file by its name: the folder cannot be
// swapped while it is held, and the move checks the name still is this file.
QString TemporarySibling::writePath() const { return QDir::toNativeSeparators(path()); }

void TemporarySibling::MoveOverTarget() {
  const QString& target = folder_->target();
  const std::wstring own = Native(path());
  const std::wstring destination = Native(Slashed(target));
  HANDLE kept = HandleOf(fd_);
  if (!FlushFileBuffers(kept)) PictureNotStored(target, SystemText(GetLastError()));
  if (ProblemOfExisting(destination) != PicturePathProblem::None)
    PictureNotStored(target, QStringLiteral("the path is not a regular file"));
  FileId picture;
  if (!IdOf(kept, picture) || !NamesFile(own, picture))
    PictureNotStored(target, QStringLiteral("the file beside it was replaced"));
  if (!MoveFileExW(own.c_str(), destination.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    PictureNotStored(target, SystemText(GetLastError()));
  moved_ = true;
  // Whatever took the name in the one step: it must be the picture.
  if (!NamesFile(destination, picture))
    PictureNotStored(target, QStringLiteral("the file beside it was replaced during the move"));
}

void CheckPictureName(const QString& name) {
  if (!FitsPictureLimits(name)) PictureNameTooLong(name);
}

}  // namespace vx
