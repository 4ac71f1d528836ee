/*
 * Implements byte streams over three kinds of storage: memory, a stdio file and a set of caller
 * callbacks. Memory and file streams keep one position that reads and writes share and move on,
 * while a callback stream leaves that to its callbacks. writeAll and readAll are built only on the
 * streams' own calls, so an operation that a stream refuses makes them fail with the same code. A
 * file stream needs a successful open before its other calls, which use the handle unchecked.
 */
#include "edscommon/Streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace edscommon {

using namespace eds;

// A write that reports success but takes fewer bytes counts as a failure, so callers need not
// compare counts.
EdsError Stream::writeAll(const void* bytes, uint64_t size) {
  uint64_t written = 0;
  const EdsError r = write(size, bytes, &written);
  if (r) return r;
  return written == size ? kOk : kErrStreamWrite;
}

// Reads from the start whatever the current position and then goes back there: at position 40 of
// 100 bytes, the caller gets all 100 and the position is 40 again.
EdsError Stream::readAll(std::vector<uint8_t>& out) {
  uint64_t pos = 0, len = 0;
  EdsError r = position(&pos);
  if (!r) r = length(&len);
  if (!r) r = seek(0, kSeekBegin);
  if (r) return r;
  // The limit is tested before the buffer is allocated; exactly 2^31 bytes still pass.
  if (len > (1ull << 31)) return kErrStreamRead;
  out.resize(len);
  uint64_t got = 0;
  r = read(len, out.data(), &got);
  // After a short read this cuts off the zero bytes that the first resize put at the end.
  out.resize(got);
  const EdsError back = seek(static_cast<int64_t>(pos), kSeekBegin);
  // The read's error wins over one from seeking back.
  return r ? r : back;
}

// Memory streams.

MemoryStream::MemoryStream(uint64_t reserve, void* external) {
  if (external) {
    external_ = static_cast<uint8_t*>(external);
    capacity_ = reserve;
    // An external buffer counts as filled from the start, so all of it can be read at once; an
    // owned one only gets room reserved.
    size_ = reserve;
  } else if (reserve) {
    own_.reserve(reserve);
  }
}

// Growing the owned vector may move it, so a pointer from here holds only until the next write
// that extends the stream.
uint8_t* MemoryStream::data() { return external_ ? external_ : own_.data(); }

EdsError MemoryStream::read(uint64_t size, void* buffer, uint64_t* got) {
  if (!buffer && size) return kErrInvalidPointer;
  // Reading at the end succeeds with a count of 0. With 10 bytes and position 8, a request for 5
  // gives 2.
  const uint64_t n = pos_ < size_ ? std::min(size, size_ - pos_) : 0;
  if (n) std::memcpy(buffer, data() + pos_, n);
  pos_ += n;
  if (got) *got = n;
  return kOk;
}

EdsError MemoryStream::write(uint64_t size, const void* buffer, uint64_t* written) {
  if (!buffer && size) return kErrInvalidPointer;
  const uint64_t end = pos_ + size;
  if (external_) {
    // An external buffer cannot grow, so a write that does not fit is refused whole. With capacity
    // 100 and position 90, 10 bytes fit and 11 fail.
    if (end > capacity_) return kErrStreamWrite;
  } else {
    if (end > (1ull << 32)) return kErrStreamWrite;
    // The resize must come before the copy below, which asks data() for the address again.
    if (end > own_.size()) own_.resize(end);
  }
  if (size) std::memcpy(data() + pos_, buffer, size);
  pos_ = end;
  // Overwriting bytes in the middle leaves the length as it was.
  size_ = std::max(size_, end);
  if (written) *written = size;
  return kOk;
}

EdsError MemoryStream::seek(int64_t offset, uint32_t origin) {
  int64_t base = 0;
  if (origin == kSeekCurrent)
    base = static_cast<int64_t>(pos_);
  else if (origin == kSeekEnd)
    base = static_cast<int64_t>(size_);
  else if (origin != kSeekBegin)
    return kErrInvalidParameter;
  const int64_t target = base + offset;
  // The end itself is a valid target, where the next write appends; anything beyond is refused, so
  // no gap can arise.
  if (target < 0 || static_cast<uint64_t>(target) > size_) return kErrStreamSeek;
  pos_ = static_cast<uint64_t>(target);
  return kOk;
}

EdsError MemoryStream::position(uint64_t* pos) {
  *pos = pos_;
  return kOk;
}

EdsError MemoryStream::length(uint64_t* len) {
  *len = size_;
  return kOk;
}

EdsError MemoryStream::pointer(void** out) {
  *out = data();
  return kOk;
}

EdsError MemoryStream::truncate() {
  if (external_) return kErrNotSupported;
  own_.clear();
  size_ = pos_ = 0;
  return kOk;
}

// File streams.

FileStream::~FileStream() {
  if (file_) std::fclose(file_);
}

EdsError FileStream::open(const std::string& path, uint32_t disposition, uint32_t access) {
  if (access > kAccessReadWrite) return kErrInvalidParameter;
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  // Tested here because fopen can succeed on a directory when it opens for reading only.
  if (exists && S_ISDIR(st.st_mode)) return kErrFileOpen;
  const char* mode = nullptr;
  switch (disposition) {
    case kFileCreateNew:
      if (exists) return kErrFileExists;
      // A new file that may only be read makes no sense; the null mode becomes
      // kErrInvalidParameter after the switch.
      mode = access == kAccessRead ? nullptr : "w+b";
      break;
    case kFileCreateAlways:
      mode = "w+b";
      break;
    case kFileOpenExisting:
      if (!exists) return kErrFileNotFound;
      mode = access == kAccessRead ? "rb" : "r+b";
      break;
    case kFileOpenAlways:
      // Existing contents are kept; a missing file is created even when only reading was asked
      // for.
      mode = exists ? (access == kAccessRead ? "rb" : "r+b") : "w+b";
      break;
    case kFileTruncateExisting:
      if (!exists) return kErrFileNotFound;
      mode = "w+b";
      break;
    default:
      return kErrInvalidParameter;
  }
  if (!mode) return kErrInvalidParameter;
  file_ = std::fopen(path.c_str(), mode);
  if (!file_) return errno == EACCES ? kErrFilePermission : kErrFileOpen;
  // The fopen mode may allow more than was asked, such as "r+b" for write access, so read and
  // write check these flags.
  canRead_ = access != kAccessWrite;
  canWrite_ = access != kAccessRead;
  return kOk;
}

EdsError FileStream::read(uint64_t size, void* buffer, uint64_t* got) {
  if (!canRead_) return kErrFilePermission;
  if (!buffer && size) return kErrInvalidPointer;
  const size_t n = size ? std::fread(buffer, 1, size, file_) : 0;
  // A short count at the end of the file is a success; only a stream error fails.
  if (n < size && std::ferror(file_)) return kErrStreamRead;
  if (got) *got = n;
  return kOk;
}

EdsError FileStream::write(uint64_t size, const void* buffer, uint64_t* written) {
  if (!canWrite_) return kErrFilePermission;
  if (!buffer && size) return kErrInvalidPointer;
  const size_t n = size ? std::fwrite(buffer, 1, size, file_) : 0;
  // Flushing each write brings out errors such as a full disk here, where the caller can still be
  // told.
  if (n < size || std::fflush(file_) != 0) return kErrFileWrite;
  if (written) *written = n;
  return kOk;
}

EdsError FileStream::seek(int64_t offset, uint32_t origin) {
  int whence = SEEK_SET;
  if (origin == kSeekCurrent)
    whence = SEEK_CUR;
  else if (origin == kSeekEnd)
    whence = SEEK_END;
  else if (origin != kSeekBegin)
    return kErrInvalidParameter;
  return fseeko(file_, offset, whence) == 0 ? kOk : kErrStreamSeek;
}

EdsError FileStream::position(uint64_t* pos) {
  const off_t p = ftello(file_);
  if (p < 0) return kErrStreamSeek;
  *pos = static_cast<uint64_t>(p);
  return kOk;
}

EdsError FileStream::length(uint64_t* len) {
  struct stat st;
  // fstat does not see bytes still in the stdio buffer.
  std::fflush(file_);
  if (fstat(fileno(file_), &st) != 0) return kErrStreamRead;
  *len = static_cast<uint64_t>(st.st_size);
  return kOk;
}

EdsError FileStream::pointer(void**) { return kErrNotSupported; }

// Streams over the caller's callbacks.

EdsError UserStream::read(uint64_t size, void* buffer, uint64_t* got) {
  // Starts at 0 so that the caller gets a defined count even if the callback never sets one.
  uint64_t n = 0;
  if (!cb_.read) return kErrNotSupported;
  const EdsError r = cb_.read(cb_.context, size, buffer, &n);
  if (got) *got = n;
  return r;
}

EdsError UserStream::write(uint64_t size, const void* buffer, uint64_t* written) {
  uint64_t n = 0;
  if (!cb_.write) return kErrNotSupported;
  const EdsError r = cb_.write(cb_.context, size, buffer, &n);
  if (written) *written = n;
  return r;
}

EdsError UserStream::seek(int64_t offset, uint32_t origin) {
  return cb_.seek ? cb_.seek(cb_.context, offset, origin) : kErrNotSupported;
}

EdsError UserStream::position(uint64_t* pos) {
  return cb_.tell ? cb_.tell(cb_.context, pos) : kErrNotSupported;
}

EdsError UserStream::length(uint64_t* len) {
  return cb_.getLength ? cb_.getLength(cb_.context, len) : kErrNotSupported;
}

EdsError UserStream::pointer(void**) { return kErrNotSupported; }

}  // namespace edscommon
