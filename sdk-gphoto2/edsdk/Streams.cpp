/*
 * Gives files, memory and caller-supplied functions the same stream interface. openFileStream
 * checks the disposition and hands back a FILE, which a FileStream then owns and closes. File and
 * memory streams share seekTarget, so neither can be positioned before its start or past its end.
 * A UserStream passes each call on with the caller's context and answers kErrNotSupported where
 * the function is null. readWhole works on any of them through the interface alone.
 */
#include "Streams.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace gp2 {

using namespace eds;

namespace {

bool exists(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0;
}

// "r+b" keeps the contents but needs an existing file, while "wb" and "w+b" create or empty it.
// Write access with keep therefore also opens for reading, as "wb" would lose the data.
const char* modeFor(uint32_t access, bool keep) {
  if (access == kAccessRead) return "rb";
  if (access == kAccessWrite) return keep ? "r+b" : "wb";
  return keep ? "r+b" : "w+b";
}

// New position of a seek, or -1 when it falls outside [0, end].
int64_t seekTarget(int64_t offset, uint32_t origin, uint64_t at, uint64_t end) {
  int64_t base = 0;
  if (origin == kSeekCurrent)
    base = static_cast<int64_t>(at);
  else if (origin == kSeekEnd)
    base = static_cast<int64_t>(end);
  else if (origin != kSeekBegin)
    return -1;
  // At 100 of 250 bytes, an offset of -30 from the current position gives 70; +1 from the end
  // gives 251 and so -1. The end itself is allowed, for appending.
  const int64_t target = base + offset;
  return target < 0 || target > static_cast<int64_t>(end) ? -1 : target;
}

}  // namespace

EdsError openFileStream(const std::string& name, uint32_t disposition, uint32_t access,
                        FILE*& file) {
  if (name.size() > 255 || access > kAccessReadWrite) return kErrInvalidParameter;
  const bool present = exists(name);
  bool keep = false;
  switch (disposition) {
    case kFileCreateNew:
      if (present) return kErrFileExists;
      break;
    case kFileCreateAlways:
      break;
    case kFileOpenExisting:
      if (!present) return kErrFileNotFound;
      keep = true;
      break;
    case kFileOpenAlways:
      // A missing file has nothing to keep, and only the creating modes can make it.
      keep = present;
      break;
    case kFileTruncateExisting:
      if (!present) return kErrFileNotFound;
      break;
    default:
      return kErrInvalidParameter;
  }
  // "rb" cannot create a file, so a missing one is an error here even for the creating
  // dispositions.
  if (access == kAccessRead && !present) return kErrFileNotFound;
  file = std::fopen(name.c_str(), modeFor(access, keep));
  return file ? kOk : kErrFileOpen;
}

FileStream::~FileStream() { std::fclose(file_); }

EdsError FileStream::read(uint64_t size, void* buffer, uint64_t& got) {
  // A short count at the end of the file is no error; the caller sees it in got.
  got = std::fread(buffer, 1, size, file_);
  return std::ferror(file_) ? kErrStreamRead : kOk;
}

EdsError FileStream::write(uint64_t size, const void* buffer, uint64_t& written) {
  written = std::fwrite(buffer, 1, size, file_);
  // Flushing at once makes a full disk show up as an error of this write and not of a later call.
  if (written != size || std::fflush(file_) != 0) return kErrFileWrite;
  return kOk;
}

EdsError FileStream::seek(int64_t offset, uint32_t origin) {
  uint64_t at = 0, end = 0;
  position(at);
  length(end);
  const int64_t target = seekTarget(offset, origin, at, end);
  if (target < 0 || std::fseek(file_, target, SEEK_SET) != 0) return kErrStreamSeek;
  return kOk;
}

EdsError FileStream::position(uint64_t& at) {
  const long here = std::ftell(file_);
  if (here < 0) return kErrStreamSeek;
  at = static_cast<uint64_t>(here);
  return kOk;
}

EdsError FileStream::length(uint64_t& size) {
  struct stat info {};
  // fstat counts only what has reached the file, not what stdio still buffers.
  std::fflush(file_);
  if (::fstat(fileno(file_), &info) != 0) return kErrStreamRead;
  size = static_cast<uint64_t>(info.st_size);
  return kOk;
}

EdsError MemoryStream::read(uint64_t size, void* buffer, uint64_t& got) {
  // at_ never passes size_, as seek, write and truncate keep it so; the subtraction cannot wrap.
  // At the end got is 0 with kOk.
  got = std::min(size, size_ - at_);
  if (got) std::memcpy(buffer, data() + at_, got);
  at_ += got;
  return kOk;
}

EdsError MemoryStream::write(uint64_t size, const void* buffer, uint64_t& written) {
  written = 0;
  const uint64_t end = at_ + size;
  if (external_) {
    // A write that does not fit copies nothing: 20 bytes at 90 of a 100-byte buffer would end at
    // 110.
    if (end > capacity_) return kErrStreamWrite;
  } else if (end > owned_.size()) {
    // Growing may move the bytes, so an address from pointer() holds only until then.
    owned_.resize(end);
  }
  if (size) std::memcpy(data() + at_, buffer, size);
  at_ = end;
  // Overwriting in the middle leaves the length as it was.
  size_ = std::max(size_, end);
  written = size;
  return kOk;
}

EdsError MemoryStream::seek(int64_t offset, uint32_t origin) {
  const int64_t target = seekTarget(offset, origin, at_, size_);
  if (target < 0) return kErrStreamSeek;
  at_ = static_cast<uint64_t>(target);
  return kOk;
}

EdsError MemoryStream::position(uint64_t& at) {
  at = at_;
  return kOk;
}

EdsError MemoryStream::length(uint64_t& size) {
  size = size_;
  return kOk;
}

EdsError MemoryStream::truncate() {
  if (external_) return kErrNotSupported;
  // clear() keeps the vector's capacity, so a next frame that fits needs no allocation.
  owned_.clear();
  size_ = at_ = 0;
  return kOk;
}

EdsError UserStream::read(uint64_t size, void* buffer, uint64_t& got) {
  if (!functions_.read) return kErrNotSupported;
  return functions_.read(functions_.context, size, buffer, &got);
}

EdsError UserStream::write(uint64_t size, const void* buffer, uint64_t& written) {
  if (!functions_.write) return kErrNotSupported;
  return functions_.write(functions_.context, size, buffer, &written);
}

EdsError UserStream::seek(int64_t offset, uint32_t origin) {
  if (!functions_.seek) return kErrNotSupported;
  return functions_.seek(functions_.context, offset, origin);
}

EdsError UserStream::position(uint64_t& at) {
  if (!functions_.tell) return kErrNotSupported;
  return functions_.tell(functions_.context, &at);
}

EdsError UserStream::length(uint64_t& size) {
  if (!functions_.getLength) return kErrNotSupported;
  return functions_.getLength(functions_.context, &size);
}

// Needs position, length and seek to work, so a UserStream without one of them fails before
// anything is read.
EdsError readWhole(StreamObject& stream, std::vector<uint8_t>& bytes) {
  uint64_t at = 0, size = 0;
  if (EdsError r = stream.position(at)) return r;
  if (EdsError r = stream.length(size)) return r;
  if (EdsError r = stream.seek(0, kSeekBegin)) return r;
  bytes.resize(size);
  uint64_t got = 0;
  const EdsError r = stream.read(size, bytes.data(), got);
  // A short read leaves only the bytes that arrived.
  bytes.resize(got);
  // The position is put back even when the read failed.
  stream.seek(static_cast<int64_t>(at), kSeekBegin);
  return r;
}

}  // namespace gp2
