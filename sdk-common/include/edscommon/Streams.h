// Stream objects: growing memory, a caller's buffer, a file, or a caller's callbacks,
// with the progress callback that downloads and copies report to.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "EdsSimTypes.h"
#include "edscommon/Objects.h"

namespace edscommon {

struct Progress {
  EdsProgressCallback callback = nullptr;
  uint32_t option = 0;  // 0 none, 1 at the end, 2 every tenth
  void* context = nullptr;
};

class Stream : public Object {
 public:
  Stream() : Object(Kind::Stream) {}
  virtual EdsError read(uint64_t size, void* buffer, uint64_t* got) = 0;
  virtual EdsError write(uint64_t size, const void* buffer, uint64_t* written) = 0;
  virtual EdsError seek(int64_t offset, uint32_t origin) = 0;
  virtual EdsError position(uint64_t* pos) = 0;
  virtual EdsError length(uint64_t* len) = 0;
  // Address of the bytes, for memory streams only.
  virtual EdsError pointer(void** out) = 0;
  // Starts the stream over as empty (a new live-view frame); memory it owns only.
  virtual EdsError truncate() { return eds::kErrNotSupported; }

  EdsError writeAll(const void* bytes, uint64_t size);
  EdsError writeAll(const std::vector<uint8_t>& bytes) {
    return writeAll(bytes.data(), bytes.size());
  }
  // Whole content from the start, keeping the position.
  EdsError readAll(std::vector<uint8_t>& out);

  Progress progress;
};

class MemoryStream : public Stream {
 public:
  // A stream over the caller's buffer when external is not null; it cannot grow.
  MemoryStream(uint64_t reserve, void* external);
  EdsError read(uint64_t size, void* buffer, uint64_t* got) override;
  EdsError write(uint64_t size, const void* buffer, uint64_t* written) override;
  EdsError seek(int64_t offset, uint32_t origin) override;
  EdsError position(uint64_t* pos) override;
  EdsError length(uint64_t* len) override;
  EdsError pointer(void** out) override;
  EdsError truncate() override;

 private:
  uint8_t* data();
  std::vector<uint8_t> own_;
  uint8_t* external_ = nullptr;
  uint64_t capacity_ = 0;  // of the external buffer
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
};

class FileStream : public Stream {
 public:
  ~FileStream() override;
  // Opens the file; returns the result code of the opening.
  EdsError open(const std::string& path, uint32_t disposition, uint32_t access);
  EdsError read(uint64_t size, void* buffer, uint64_t* got) override;
  EdsError write(uint64_t size, const void* buffer, uint64_t* written) override;
  EdsError seek(int64_t offset, uint32_t origin) override;
  EdsError position(uint64_t* pos) override;
  EdsError length(uint64_t* len) override;
  EdsError pointer(void** out) override;

 private:
  FILE* file_ = nullptr;
  bool canRead_ = false;
  bool canWrite_ = false;
};

class UserStream : public Stream {
 public:
  explicit UserStream(const EdsIStream& callbacks) : cb_(callbacks) {}
  EdsError read(uint64_t size, void* buffer, uint64_t* got) override;
  EdsError write(uint64_t size, const void* buffer, uint64_t* written) override;
  EdsError seek(int64_t offset, uint32_t origin) override;
  EdsError position(uint64_t* pos) override;
  EdsError length(uint64_t* len) override;
  EdsError pointer(void** out) override;

 private:
  EdsIStream cb_;
};

}  // namespace edscommon
