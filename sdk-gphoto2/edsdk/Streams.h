// Streams: files, growing memory, the caller's buffer and the caller's own
// stream functions, with the progress callback the downloads report to.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "EdsSimTypes.h"
#include "Objects.h"

namespace gp2 {

struct Progress {
  EdsProgressCallback callback = nullptr;
  uint32_t option = 0;  // 0 none, 1 at the end, 2 every tenth
  void* context = nullptr;
};

class StreamObject : public Object {
 public:
  StreamObject() : Object(Kind::Stream) {}
  virtual EdsError read(uint64_t size, void* buffer, uint64_t& got) = 0;
  virtual EdsError write(uint64_t size, const void* buffer, uint64_t& written) = 0;
  virtual EdsError seek(int64_t offset, uint32_t origin) = 0;
  virtual EdsError position(uint64_t& at) = 0;
  virtual EdsError length(uint64_t& size) = 0;
  // The bytes of a memory stream; null for others.
  virtual void* pointer() { return nullptr; }
  // Starts the stream over as empty (a new live-view frame).
  virtual EdsError truncate() { return eds::kErrNotSupported; }
  Progress progress;
};

class FileStream final : public StreamObject {
 public:
  FileStream(FILE* file) : file_(file) {}
  ~FileStream() override;
  EdsError read(uint64_t size, void* buffer, uint64_t& got) override;
  EdsError write(uint64_t size, const void* buffer, uint64_t& written) override;
  EdsError seek(int64_t offset, uint32_t origin) override;
  EdsError position(uint64_t& at) override;
  EdsError length(uint64_t& size) override;

 private:
  FILE* file_;
};

// Memory that grows as written, or the caller's buffer that cannot grow.
class MemoryStream final : public StreamObject {
 public:
  explicit MemoryStream(uint64_t reserve) { owned_.reserve(reserve); }
  MemoryStream(void* buffer, uint64_t size)
      : external_(static_cast<uint8_t*>(buffer)), capacity_(size), size_(size) {}
  EdsError read(uint64_t size, void* buffer, uint64_t& got) override;
  EdsError write(uint64_t size, const void* buffer, uint64_t& written) override;
  EdsError seek(int64_t offset, uint32_t origin) override;
  EdsError position(uint64_t& at) override;
  EdsError length(uint64_t& size) override;
  void* pointer() override { return external_ ? external_ : owned_.data(); }
  EdsError truncate() override;

 private:
  uint8_t* data() { return external_ ? external_ : owned_.data(); }
  std::vector<uint8_t> owned_;
  uint8_t* external_ = nullptr;
  uint64_t capacity_ = 0;
  uint64_t size_ = 0;
  uint64_t at_ = 0;
};

class UserStream final : public StreamObject {
 public:
  explicit UserStream(const EdsIStream& functions) : functions_(functions) {}
  EdsError read(uint64_t size, void* buffer, uint64_t& got) override;
  EdsError write(uint64_t size, const void* buffer, uint64_t& written) override;
  EdsError seek(int64_t offset, uint32_t origin) override;
  EdsError position(uint64_t& at) override;
  EdsError length(uint64_t& size) override;

 private:
  EdsIStream functions_;
};

// Opens a file stream as the vendor library's dispositions and access modes ask.
EdsError openFileStream(const std::string& name, uint32_t disposition, uint32_t access,
                        FILE*& file);

// All the stream's bytes from its start (the position is kept).
EdsError readWhole(StreamObject& stream, std::vector<uint8_t>& bytes);

}  // namespace gp2
