// Exports: file, memory and caller streams.
#include <cstring>
#include <functional>
#include <string>

#include "Call.h"

using namespace edssim;
using namespace eds;

namespace {

// Converts zero-terminated UTF-16 to UTF-8. s must not be null, so the caller tests it first.
std::string utf8(const char16_t* s) {
  std::string out;
  for (; *s; ++s) {
    uint32_t cp = *s;
    // Looking at s[1] stays inside the string: s[0] is not zero, so the next unit is at worst the
    // terminator, which fails the range test.
    if (cp >= 0xD800 && cp < 0xDC00 && s[1] >= 0xDC00 && s[1] < 0xE000) {
      // Joins the two halves of a surrogate pair. For D83D DE00 this is 0x10000 + (0x3D << 10) +
      // 0x200 = 0x1F600, which is written below as F0 9F 98 80.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[1] - 0xDC00);
      // Steps over the second half; the loop's own increment then moves to the next character.
      ++s;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // The shift binds tighter than the OR. 0xE9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // A surrogate without its partner also lands here and is encoded as three bytes, not dropped
      // or replaced.
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | cp >> 18);
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Shared end of both file stream exports, which differ only in how the name arrives. The client's
// handle is written only once the file is open.
EdsError openFile(Call& c, const std::string& name, uint32_t disposition, uint32_t access,
                  EdsBaseRef* outStream) {
  if (!outStream) return kErrInvalidPointer;
  // The limit counts bytes, not characters: 128 characters of two bytes each make 256 and are
  // refused.
  if (name.empty() || name.size() > 255) return kErrInvalidParameter;
  auto stream = c.sim.handles.make<FileStream>();
  if (const EdsError r = stream->open(name, disposition, access)) {
    // make has already registered the stream, so a failed open must release it or an unusable
    // handle would remain.
    c.sim.handles.release(*stream);
    return r;
  }
  *outStream = stream.get();
  c.out = c.sim.handles.label(stream.get());
  return kOk;
}

// Common frame for exports that work on one stream: note the handle and any further arguments, let
// blocked() end the call, then resolve the stream and run body. The local pointer keeps the stream
// alive while body uses it.
template <class F>
EdsError withStream(const char* name, EdsBaseRef ref, F&& body,
                    const std::function<void(Call&)>& args = nullptr) {
  return guarded(name, [&](Call& c) -> EdsError {
    c.ref(ref);
    // Runs before blocked(), so the arguments are noted even for a call that ends there.
    // EdsGetPointer passes none.
    if (args) args(c);
    if (auto b = c.blocked()) return *b;
    const auto stream = c.get<Stream>(ref);
    if (!stream) return kErrInvalidHandle;
    return body(c, *stream);
  });
}

}  // namespace

EDS_EXPORT EdsError EdsCreateFileStream(const char* fileName, uint32_t disposition, uint32_t access,
                                        EdsBaseRef* outStream) {
  return guarded("EdsCreateFileStream", [&](Call& c) -> EdsError {
    c.text(fileName).dec(disposition).dec(access);
    if (auto b = c.blocked()) return *b;
    if (!fileName) return kErrInvalidPointer;
    return openFile(c, fileName, disposition, access, outStream);
  });
}

EDS_EXPORT EdsError EdsCreateFileStreamEx(const char16_t* fileName, uint32_t disposition,
                                          uint32_t access, EdsBaseRef* outStream) {
  return guarded("EdsCreateFileStreamEx", [&](Call& c) -> EdsError {
    // The empty string only stands in for a null name so that conversion is skipped. Null is still
    // noted as null and gives kErrInvalidPointer, while a name that is really empty gives
    // kErrInvalidParameter in openFile.
    const std::string name = fileName ? utf8(fileName) : std::string();
    c.text(fileName ? name.c_str() : nullptr).dec(disposition).dec(access);
    if (auto b = c.blocked()) return *b;
    if (!fileName) return kErrInvalidPointer;
    return openFile(c, name, disposition, access, outStream);
  });
}

EDS_EXPORT EdsError EdsCreateMemoryStream(uint64_t bufferSize, EdsBaseRef* outStream) {
  return guarded("EdsCreateMemoryStream", [&](Call& c) -> EdsError {
    c.dec(static_cast<int64_t>(bufferSize));
    if (auto b = c.blocked()) return *b;
    if (!outStream) return kErrInvalidPointer;
    // Exactly 4 GiB is still allowed; one byte more is refused before a stream is made.
    if (bufferSize > (1ull << 32)) return kErrInvalidParameter;
    auto stream = c.sim.handles.make<MemoryStream>(bufferSize, nullptr);
    *outStream = stream.get();
    c.out = c.sim.handles.label(stream.get());
    return kOk;
  });
}

EDS_EXPORT EdsError EdsCreateMemoryStreamFromPointer(void* buffer, uint64_t bufferSize,
                                                     EdsBaseRef* outStream) {
  return guarded("EdsCreateMemoryStreamFromPointer", [&](Call& c) -> EdsError {
    c.raw(buffer ? "ptr" : "null").dec(static_cast<int64_t>(bufferSize));
    if (auto b = c.blocked()) return *b;
    // Both pointers are required even when bufferSize is 0. The size limit of
    // EdsCreateMemoryStream is not applied here.
    if (!buffer || !outStream) return kErrInvalidPointer;
    auto stream = c.sim.handles.make<MemoryStream>(bufferSize, buffer);
    *outStream = stream.get();
    c.out = c.sim.handles.label(stream.get());
    return kOk;
  });
}

EDS_EXPORT EdsError EdsCreateStream(EdsIStream* userStream, EdsBaseRef* outStream) {
  return guarded("EdsCreateStream", [&](Call& c) -> EdsError {
    c.raw(userStream ? "ptr" : "null");
    if (auto b = c.blocked()) return *b;
    // Must come before the stream is made, because userStream is dereferenced there.
    if (!userStream || !outStream) return kErrInvalidPointer;
    auto stream = c.sim.handles.make<UserStream>(*userStream);
    *outStream = stream.get();
    c.out = c.sim.handles.label(stream.get());
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetPointer(EdsBaseRef stream, void** outPointer) {
  return withStream("EdsGetPointer", stream, [&](Call&, Stream& s) -> EdsError {
    if (!outPointer) return kErrInvalidPointer;
    return s.pointer(outPointer);
  });
}

EDS_EXPORT EdsError EdsRead(EdsBaseRef stream, uint64_t readSize, void* buffer,
                            uint64_t* outReadBytes) {
  return withStream(
      "EdsRead", stream,
      [&](Call& c, Stream& s) -> EdsError {
        // The count is required here, since a short read can be told only from it. EdsWrite lets
        // the client leave it out.
        if (!buffer || !outReadBytes) return kErrInvalidPointer;
        const EdsError r = s.read(readSize, buffer, outReadBytes);
        if (!r) c.out = std::to_string(*outReadBytes);
        return r;
      },
      [&](Call& c) { c.dec(static_cast<int64_t>(readSize)); });
}

EDS_EXPORT EdsError EdsWrite(EdsBaseRef stream, uint64_t writeSize, const void* buffer,
                             uint64_t* outWrittenBytes) {
  return withStream(
      "EdsWrite", stream,
      [&](Call& c, Stream& s) -> EdsError {
        // A null buffer is accepted when there is nothing to write.
        if (!buffer && writeSize) return kErrInvalidPointer;
        // A local counter gives the stream somewhere to report to even when the client passes no
        // pointer.
        uint64_t written = 0;
        const EdsError r = s.write(writeSize, buffer, &written);
        // Handed over on failure too, so the client gets whatever count the stream reported before
        // the error.
        if (outWrittenBytes) *outWrittenBytes = written;
        if (!r) c.out = std::to_string(written);
        return r;
      },
      [&](Call& c) { c.dec(static_cast<int64_t>(writeSize)); });
}

// Neither value is checked here; the stream judges the offset and origin, and its result is
// returned unchanged.
EDS_EXPORT EdsError EdsSeek(EdsBaseRef stream, int64_t offset, uint32_t origin) {
  return withStream(
      "EdsSeek", stream, [&](Call&, Stream& s) { return s.seek(offset, origin); },
      [&](Call& c) { c.dec(offset).dec(origin); });
}

EDS_EXPORT EdsError EdsGetPosition(EdsBaseRef stream, uint64_t* outPosition) {
  return withStream("EdsGetPosition", stream, [&](Call& c, Stream& s) -> EdsError {
    if (!outPosition) return kErrInvalidPointer;
    const EdsError r = s.position(outPosition);
    // The client's variable is read back only on success, as a failed call may not have set it.
    if (!r) c.out = std::to_string(*outPosition);
    return r;
  });
}

EDS_EXPORT EdsError EdsGetLength(EdsBaseRef stream, uint64_t* outLength) {
  return withStream("EdsGetLength", stream, [&](Call& c, Stream& s) -> EdsError {
    if (!outLength) return kErrInvalidPointer;
    const EdsError r = s.length(outLength);
    if (!r) c.out = std::to_string(*outLength);
    return r;
  });
}

EDS_EXPORT EdsError EdsCopyData(EdsBaseRef inStream, uint64_t writeSize, EdsBaseRef outStream) {
  return guarded("EdsCopyData", [&](Call& c) -> EdsError {
    c.ref(inStream).dec(static_cast<int64_t>(writeSize)).ref(outStream);
    if (auto b = c.blocked()) return *b;
    const auto in = c.get<Stream>(inStream);
    const auto out = c.get<Stream>(outStream);
    if (!in || !out) return kErrInvalidHandle;
    // Lives outside the callback so that one part's memory can be reused for the next.
    std::vector<uint8_t> buffer;
    return writeWithProgress(c, *out, writeSize, [&](uint64_t, uint64_t n) -> EdsError {
      // Caps a single part at 2 GiB before memory is reserved for it, since writeSize comes
      // straight from the client.
      if (n > (1ull << 31)) return kErrStreamRead;
      buffer.resize(n);
      uint64_t got = 0, written = 0;
      if (const EdsError r = in->read(n, buffer.data(), &got)) return r;
      // Running out of input is an error, not a shorter copy: asking for 1000 bytes when 950
      // remain fails, and parts already written stay in the output.
      if (got != n) return kErrStreamRead;
      if (const EdsError r = out->write(n, buffer.data(), &written)) return r;
      return written == n ? kOk : kErrStreamWrite;
    });
  });
}

EDS_EXPORT EdsError EdsSetProgressCallback(EdsBaseRef ref, EdsProgressCallback callback,
                                           uint32_t option, void* context) {
  return guarded("EdsSetProgressCallback", [&](Call& c) -> EdsError {
    c.ref(ref).fn(reinterpret_cast<void*>(callback)).dec(option).raw(context ? "ctx" : "null");
    if (auto b = c.blocked()) return *b;
    const auto stream = c.get<Stream>(ref);
    if (!stream) return kErrInvalidHandle;
    // The option is checked even when the callback is null, and a refused call leaves the earlier
    // callback in place.
    if (option > kProgressPeriodically) return kErrInvalidParameter;
    stream->progress = callback;
    // Without a callback the option is forced to none, so the stream never asks for reports that
    // nobody can receive.
    stream->progressOption = callback ? option : kProgressNone;
    stream->progressContext = context;
    return kOk;
  });
}
