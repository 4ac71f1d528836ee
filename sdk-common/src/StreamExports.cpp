// Exports: file, memory and caller streams, and the progress callback.
#include <string>
#include <vector>

#include "edscommon/CallRecord.h"
#include "edscommon/Streams.h"
#include "edscommon/Text.h"
#include "edscommon/Transfer.h"

using namespace edscommon;
using namespace eds;

namespace {

// Common end of both file exports, which have already recorded their arguments and checked for
// refusal. The output pointer is written only on success.
EdsError openFile(CallRecord& c, const std::string& name, uint32_t disposition, uint32_t access,
                  EdsBaseRef* outStream) {
  if (!outStream) return kErrInvalidPointer;
  // Counts bytes, not characters: a name of 128 two-byte UTF-8 characters has 256 and is refused.
  if (name.empty() || name.size() > 255) return kErrInvalidParameter;
  // Registered before the file is opened, so a failed open must release it again. The number is
  // used up all the same: if the failed stream was stream#3, the next object gets 4.
  auto stream = c.handles().make<FileStream>();
  if (const EdsError r = stream->open(name, disposition, access)) {
    c.handles().release(*stream);
    return r;
  }
  *outStream = stream.get();
  c.out = c.handles().label(stream.get());
  return kOk;
}

// A new stream of the call's library for the client.
template <class T, class... Args>
EdsError handOut(CallRecord& c, EdsBaseRef* outStream, Args&&... args) {
  // The one reference a new object starts with belongs to the client. The registry's share keeps
  // the stream alive when this local pointer goes.
  auto stream = c.handles().make<T>(std::forward<Args>(args)...);
  *outStream = stream.get();
  c.out = c.handles().label(stream.get());
  return kOk;
}

// The export's work on a stream of the client; args journals the other arguments.
template <class Args, class Work>
EdsError onStream(const char* name, EdsBaseRef ref, Args&& args, Work&& work) {
  // Fixes the order for the stream exports: record the handle and arguments, ask for a refusal,
  // resolve the stream, then work. The checks of output pointers sit in work, so a bad handle is
  // reported before a null pointer.
  return guardedCommon(name, [&](CallRecord& c) -> EdsError {
    c.ref(ref);
    args(c);
    if (auto r = c.refusal()) return *r;
    // Held until work returns, so the reference passed to it stays valid even if the handle is
    // released meanwhile.
    const auto stream = c.get<Stream>(ref);
    if (!stream) return kErrInvalidHandle;
    return work(c, *stream);
  });
}

void noArguments(CallRecord&) {}

}  // namespace

EDS_EXPORT EdsError EdsCreateFileStream(const char* fileName, uint32_t disposition, uint32_t access,
                                        EdsBaseRef* outStream) {
  return guardedCommon("EdsCreateFileStream", [&](CallRecord& c) -> EdsError {
    c.text(fileName).dec(disposition).dec(access);
    if (auto r = c.refusal()) return *r;
    // Must come before the call below, which builds a std::string from the name, something not
    // allowed with null.
    if (!fileName) return kErrInvalidPointer;
    return openFile(c, fileName, disposition, access, outStream);
  });
}

EDS_EXPORT EdsError EdsCreateFileStreamEx(const char16_t* fileName, uint32_t disposition,
                                          uint32_t access, EdsBaseRef* outStream) {
  return guardedCommon("EdsCreateFileStreamEx", [&](CallRecord& c) -> EdsError {
    std::string name;
    // A null name is never passed to the conversion.
    const bool readable = fileName && utf8Of(fileName, name);
    // After a failed conversion name may hold only the part before the bad surrogate, so null is
    // journaled instead.
    c.text(readable ? name.c_str() : nullptr).dec(disposition).dec(access);
    if (auto r = c.refusal()) return *r;
    // Both cases are journaled as null but answered differently: a missing name is a pointer
    // error, an unpaired surrogate a parameter error.
    if (!fileName) return kErrInvalidPointer;
    if (!readable) return kErrInvalidParameter;
    return openFile(c, name, disposition, access, outStream);
  });
}

EDS_EXPORT EdsError EdsCreateMemoryStream(uint64_t bufferSize, EdsBaseRef* outStream) {
  return guardedCommon("EdsCreateMemoryStream", [&](CallRecord& c) -> EdsError {
    // The journal takes signed numbers, so a size of 2^63 or more shows as negative.
    c.dec(static_cast<int64_t>(bufferSize));
    if (auto r = c.refusal()) return *r;
    if (!outStream) return kErrInvalidPointer;
    // Exactly 4 GiB is still accepted, one byte more is not.
    if (bufferSize > (1ull << 32)) return kErrInvalidParameter;
    // The null selects memory owned by the stream, with bufferSize as the reserve and not as the
    // length.
    return handOut<MemoryStream>(c, outStream, bufferSize, nullptr);
  });
}

EDS_EXPORT EdsError EdsCreateMemoryStreamFromPointer(void* buffer, uint64_t bufferSize,
                                                     EdsBaseRef* outStream) {
  return guardedCommon("EdsCreateMemoryStreamFromPointer", [&](CallRecord& c) -> EdsError {
    // Only the presence of the buffer is recorded, since its address would differ from run to run.
    c.raw(buffer ? "ptr" : "null").dec(static_cast<int64_t>(bufferSize));
    if (auto r = c.refusal()) return *r;
    if (!buffer || !outStream) return kErrInvalidPointer;
    // The stream works in the caller's buffer, which must therefore outlive it, and cannot grow
    // past bufferSize.
    return handOut<MemoryStream>(c, outStream, bufferSize, buffer);
  });
}

EDS_EXPORT EdsError EdsCreateStream(EdsIStream* userStream, EdsBaseRef* outStream) {
  return guardedCommon("EdsCreateStream", [&](CallRecord& c) -> EdsError {
    c.raw(userStream ? "ptr" : "null");
    if (auto r = c.refusal()) return *r;
    if (!userStream || !outStream) return kErrInvalidPointer;
    // The stream keeps its own copy of the callback table, so the client's struct may go after
    // this call, but the functions in it must stay callable.
    return handOut<UserStream>(c, outStream, *userStream);
  });
}

EDS_EXPORT EdsError EdsGetPointer(EdsBaseRef stream, void** outPointer) {
  return onStream("EdsGetPointer", stream, noArguments, [&](CallRecord&, Stream& s) -> EdsError {
    if (!outPointer) return kErrInvalidPointer;
    return s.pointer(outPointer);
  });
}

EDS_EXPORT EdsError EdsRead(EdsBaseRef stream, uint64_t readSize, void* buffer,
                            uint64_t* outReadBytes) {
  return onStream(
      "EdsRead", stream, [&](CallRecord& c) { c.dec(static_cast<int64_t>(readSize)); },
      [&](CallRecord& c, Stream& s) -> EdsError {
        if (!buffer || !outReadBytes) return kErrInvalidPointer;
        const EdsError r = s.read(readSize, buffer, outReadBytes);
        // The count is journaled only on success, and may be less than readSize.
        if (!r) c.out = std::to_string(*outReadBytes);
        return r;
      });
}

EDS_EXPORT EdsError EdsWrite(EdsBaseRef stream, uint64_t writeSize, const void* buffer,
                             uint64_t* outWrittenBytes) {
  return onStream(
      "EdsWrite", stream, [&](CallRecord& c) { c.dec(static_cast<int64_t>(writeSize)); },
      [&](CallRecord& c, Stream& s) -> EdsError {
        // A null buffer is accepted when there is nothing to write.
        if (!buffer && writeSize) return kErrInvalidPointer;
        // Counted locally because the client may pass no output pointer. The count is handed over
        // even when the write fails, so a client can see how far it came; it is 0 if the stream
        // reported nothing.
        uint64_t written = 0;
        const EdsError r = s.write(writeSize, buffer, &written);
        if (outWrittenBytes) *outWrittenBytes = written;
        if (!r) c.out = std::to_string(written);
        return r;
      });
}

EDS_EXPORT EdsError EdsSeek(EdsBaseRef stream, int64_t offset, uint32_t origin) {
  return onStream(
      "EdsSeek", stream, [&](CallRecord& c) { c.dec(offset).dec(origin); },
      [&](CallRecord&, Stream& s) { return s.seek(offset, origin); });
}

EDS_EXPORT EdsError EdsGetPosition(EdsBaseRef stream, uint64_t* outPosition) {
  return onStream("EdsGetPosition", stream, noArguments, [&](CallRecord& c, Stream& s) -> EdsError {
    if (!outPosition) return kErrInvalidPointer;
    const EdsError r = s.position(outPosition);
    // The output is read back only after success, when the stream has filled it.
    if (!r) c.out = std::to_string(*outPosition);
    return r;
  });
}

EDS_EXPORT EdsError EdsGetLength(EdsBaseRef stream, uint64_t* outLength) {
  return onStream("EdsGetLength", stream, noArguments, [&](CallRecord& c, Stream& s) -> EdsError {
    if (!outLength) return kErrInvalidPointer;
    const EdsError r = s.length(outLength);
    if (!r) c.out = std::to_string(*outLength);
    return r;
  });
}

// Copies from the current position of one stream to the current position of the other, not from
// the start. writeWithProgress cuts the size into ten parts and calls the lambda for each; the
// offset it passes is ignored because both streams advance by themselves.
EDS_EXPORT EdsError EdsCopyData(EdsBaseRef inStream, uint64_t writeSize, EdsBaseRef outStream) {
  return guardedCommon("EdsCopyData", [&](CallRecord& c) -> EdsError {
    c.ref(inStream).dec(static_cast<int64_t>(writeSize)).ref(outStream);
    if (auto r = c.refusal()) return *r;
    // Both shares are held for the whole copy, since progress callbacks run with the library
    // unlocked and either handle could be released then.
    const auto in = c.get<Stream>(inStream);
    const auto out = c.get<Stream>(outStream);
    if (!in || !out) return kErrInvalidHandle;
    // Lives outside the lambda so that its memory is reused from part to part.
    std::vector<uint8_t> buffer;
    return writeWithProgress(c, *out, writeSize, [&](uint64_t, uint64_t n) -> EdsError {
      // Checked before the resize, so a huge size ends in an error and not in a huge allocation.
      // The limit is 2 GiB per part, or about 20 GiB for a whole copy.
      if (n > (1ull << 31)) return kErrStreamRead;
      buffer.resize(n);
      uint64_t got = 0, written = 0;
      if (const EdsError r = in->read(n, buffer.data(), &got)) return r;
      // A short read fails the copy, but earlier parts stay written. Copying 100 bytes in parts of
      // 10 from a stream with 95 left writes 90, then stops here when the last read gives 5.
      if (got != n) return kErrStreamRead;
      if (const EdsError r = out->write(n, buffer.data(), &written)) return r;
      return written == n ? kOk : kErrStreamWrite;
    });
  });
}

EDS_EXPORT EdsError EdsSetProgressCallback(EdsBaseRef ref, EdsProgressCallback callback,
                                           uint32_t option, void* context) {
  return onStream(
      "EdsSetProgressCallback", ref,
      [&](CallRecord& c) {
        c.fn(reinterpret_cast<void*>(callback)).dec(option).raw(context ? "ctx" : "null");
      },
      [&](CallRecord&, Stream& s) -> EdsError {
        // The option is unsigned, so one upper bound is enough. A refused option leaves the
        // earlier callback in place.
        if (option > kProgressPeriodically) return kErrInvalidParameter;
        // Replaces all three fields together. Without a callback the option is forced to none, so
        // a stream never asks for reports that nobody can receive.
        s.progress = {callback, callback ? option : kProgressNone, context};
        return kOk;
      });
}
