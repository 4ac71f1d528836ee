// Exports: streams and the progress callback.
#include <string>
#include <vector>

#include "Call.h"
#include "Journal.h"
#include "Streams.h"

using namespace gp2;
using namespace eds;

namespace {

// UTF-16 -> UTF-8; unpaired surrogates make the name unusable.
bool utf8Of(const char16_t* wide, std::string& out) {
  // Text is appended to out as it is converted, so after a false return out may hold the beginning
  // of the name and must not be used.
  for (size_t i = 0; wide[i]; ++i) {
    uint32_t cp = wide[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // Looking one unit ahead stays inside the string because the current unit is not zero. For a
      // high surrogate at the very end, low is the terminator, which fails the range test.
      const uint32_t low = wide[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // Each half supplies ten bits. For D83D DE00 the high part gives 0x3D << 10 = 0xF400 and the
      // low part 0x200; adding 0x10000 makes 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      // Steps over the low half; without this the next pass would take it for an unpaired
      // surrogate and reject the name.
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    // The size of the code point decides how many bytes are written, each continuation byte
    // carrying six bits under the marker 0x80. U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC.
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Only code points built from a surrogate pair get here; 0x1F600 becomes F0 9F 98 80.
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return true;
}

// Shared last step of both file stream calls, once the name is known to be present and in UTF-8.
EdsError createFile(Call& c, const std::string& name, uint32_t disposition, uint32_t access,
                    EdsBaseRef* outStream) {
  // Checked before opening, so no file is opened or created when there is nowhere to return its
  // handle.
  if (!outStream) return kErrInvalidPointer;
  FILE* file = nullptr;
  // On failure no handle is made and outStream keeps its old value. On success the open FILE is
  // handed to the new FileStream.
  if (EdsError r = openFileStream(name, disposition, access, file)) return r;
  *outStream = c.library.handles.make<FileStream>(file);
  c.out = c.library.handles.label(*outStream);
  return kOk;
}

// Resolves a stream reference for the calls below. Unlike the item calls it asks for no device, so
// streams can be used with no camera connected and no session open.
template <class Work>
EdsError onStream(const char* name, EdsBaseRef stream, Work&& work) {
  return guarded(name, [&](Call& c) -> EdsError {
    c.ref(stream);
    if (auto r = c.notInitialised()) return *r;
    auto* s = c.get<StreamObject>(stream);
    if (!s) return kErrInvalidHandle;
    return work(c, *s);
  });
}

}  // namespace

GP2_EXPORT EdsError EdsCreateFileStream(const char* fileName, uint32_t disposition, uint32_t access,
                                        EdsBaseRef* outStream) {
  return guarded("EdsCreateFileStream", [&](Call& c) -> EdsError {
    c.text(fileName).dec(disposition).dec(access);
    if (auto r = c.notInitialised()) return *r;
    if (!fileName) return kErrInvalidPointer;
    return createFile(c, fileName, disposition, access, outStream);
  });
}

GP2_EXPORT EdsError EdsCreateFileStreamEx(const char16_t* fileName, uint32_t disposition,
                                          uint32_t access, EdsBaseRef* outStream) {
  return guarded("EdsCreateFileStreamEx", [&](Call& c) -> EdsError {
    std::string name;
    // The conversion runs ahead of the initialisation check so that the name can be logged even
    // for a call that is then refused. A name that cannot be converted is logged as null.
    const bool readable = fileName && utf8Of(fileName, name);
    c.text(readable ? name.c_str() : nullptr).dec(disposition).dec(access);
    if (auto r = c.notInitialised()) return *r;
    if (!fileName) return kErrInvalidPointer;
    // By this point fileName is known to be non-null, so an unreadable name can only mean an
    // unpaired surrogate. That is why it gets a different error from a missing pointer.
    if (!readable) return kErrInvalidParameter;
    return createFile(c, name, disposition, access, outStream);
  });
}

GP2_EXPORT EdsError EdsCreateMemoryStream(uint64_t bufferSize, EdsBaseRef* outStream) {
  return guarded("EdsCreateMemoryStream", [&](Call& c) -> EdsError {
    // The cast only suits the signed parameter of dec; the stream is created with the original
    // unsigned size.
    c.dec(static_cast<int64_t>(bufferSize));
    if (auto r = c.notInitialised()) return *r;
    if (!outStream) return kErrInvalidPointer;
    *outStream = c.library.handles.make<MemoryStream>(bufferSize);
    c.out = c.library.handles.label(*outStream);
    return kOk;
  });
}

GP2_EXPORT EdsError EdsCreateMemoryStreamFromPointer(void* buffer, uint64_t bufferSize,
                                                     EdsBaseRef* outStream) {
  return guarded("EdsCreateMemoryStreamFromPointer", [&](Call& c) -> EdsError {
    c.raw(buffer ? "ptr" : "null").dec(static_cast<int64_t>(bufferSize));
    if (auto r = c.notInitialised()) return *r;
    // A null buffer is accepted when bufferSize is 0, which describes an empty stream; with any
    // other size it is an error.
    if (!outStream || (!buffer && bufferSize)) return kErrInvalidPointer;
    *outStream = c.library.handles.make<MemoryStream>(buffer, bufferSize);
    c.out = c.library.handles.label(*outStream);
    return kOk;
  });
}

GP2_EXPORT EdsError EdsCreateStream(EdsIStream* userStream, EdsBaseRef* outStream) {
  return guarded("EdsCreateStream", [&](Call& c) -> EdsError {
    c.raw(userStream ? "stream" : "null");
    if (auto r = c.notInitialised()) return *r;
    // Both pointers are dereferenced on the next line, so neither may be null.
    if (!userStream || !outStream) return kErrInvalidPointer;
    *outStream = c.library.handles.make<UserStream>(*userStream);
    c.out = c.library.handles.label(*outStream);
    return kOk;
  });
}

GP2_EXPORT EdsError EdsGetPointer(EdsBaseRef stream, void** outPointer) {
  return onStream("EdsGetPointer", stream, [&](Call&, StreamObject& s) -> EdsError {
    if (!outPointer) return kErrInvalidPointer;
    *outPointer = s.pointer();
    // A null address is still a success for a MemoryStream. For other streams it means they have
    // no memory to point at, hence kErrNotSupported; outPointer has been set to null by then.
    return *outPointer || dynamic_cast<MemoryStream*>(&s) ? kOk : kErrNotSupported;
  });
}

GP2_EXPORT EdsError EdsRead(EdsBaseRef stream, uint64_t readSize, void* buffer,
                            uint64_t* outReadBytes) {
  return onStream("EdsRead", stream, [&](Call& c, StreamObject& s) -> EdsError {
    c.dec(static_cast<int64_t>(readSize));
    // Reading zero bytes needs no buffer, but outReadBytes is required in every case because the
    // stream reports its count there.
    if ((!buffer && readSize) || !outReadBytes) return kErrInvalidPointer;
    const EdsError r = s.read(readSize, buffer, *outReadBytes);
    c.out = std::to_string(*outReadBytes);
    return r;
  });
}

GP2_EXPORT EdsError EdsWrite(EdsBaseRef stream, uint64_t writeSize, const void* buffer,
                             uint64_t* outWrittenBytes) {
  return onStream("EdsWrite", stream, [&](Call& c, StreamObject& s) -> EdsError {
    c.dec(static_cast<int64_t>(writeSize));
    // The same rule as for reading: a null buffer is fine only for a zero-length write, and the
    // count pointer is never optional.
    if ((!buffer && writeSize) || !outWrittenBytes) return kErrInvalidPointer;
    const EdsError r = s.write(writeSize, buffer, *outWrittenBytes);
    c.out = std::to_string(*outWrittenBytes);
    return r;
  });
}

GP2_EXPORT EdsError EdsSeek(EdsBaseRef stream, int64_t offset, uint32_t origin) {
  return onStream("EdsSeek", stream, [&](Call& c, StreamObject& s) -> EdsError {
    c.dec(offset).dec(origin);
    // Neither offset nor origin is checked here; the stream's own seek decides what it accepts,
    // and its result is returned as it is.
    return s.seek(offset, origin);
  });
}

GP2_EXPORT EdsError EdsGetPosition(EdsBaseRef stream, uint64_t* outPosition) {
  return onStream("EdsGetPosition", stream, [&](Call& c, StreamObject& s) -> EdsError {
    if (!outPosition) return kErrInvalidPointer;
    const EdsError r = s.position(*outPosition);
    c.out = std::to_string(*outPosition);
    return r;
  });
}

GP2_EXPORT EdsError EdsGetLength(EdsBaseRef stream, uint64_t* outLength) {
  return onStream("EdsGetLength", stream, [&](Call& c, StreamObject& s) -> EdsError {
    if (!outLength) return kErrInvalidPointer;
    const EdsError r = s.length(*outLength);
    c.out = std::to_string(*outLength);
    return r;
  });
}

GP2_EXPORT EdsError EdsCopyData(EdsBaseRef inStream, uint64_t writeSize, EdsBaseRef outStream) {
  return onStream("EdsCopyData", inStream, [&](Call& c, StreamObject& from) -> EdsError {
    c.dec(static_cast<int64_t>(writeSize)).ref(outStream);
    auto* to = c.get<StreamObject>(outStream);
    if (!to) return kErrInvalidHandle;
    // The copy passes through memory in one piece, so a buffer of the full writeSize is allocated
    // before the first byte is read.
    std::vector<uint8_t> bytes(writeSize);
    uint64_t got = 0, written = 0;
    if (EdsError r = from.read(writeSize, bytes.data(), got)) return r;
    // A short read is an error, not a partial copy: if 100 bytes are asked for and 60 arrive, the
    // destination gets nothing, though the source may already have moved on.
    if (got != writeSize) return kErrStreamRead;
    const EdsError r = to->write(got, bytes.data(), written);
    // Progress belongs to the destination stream. Taking a copy means a callback that installs
    // another one on the same stream cannot alter the call in flight.
    const Progress progress = to->progress;
    if (r == kOk && progress.callback && progress.option) {
      // The callback runs once, with 100, and only after a successful write. An option of 0
      // silences it even when a callback is set, and its return value does not affect the result.
      c.unlocked([&] { return progress.callback(100, progress.context); });
    }
    return r;
  });
}

GP2_EXPORT EdsError EdsSetProgressCallback(EdsBaseRef ref, EdsProgressCallback callback,
                                           uint32_t option, void* context) {
  return onStream("EdsSetProgressCallback", ref, [&](Call& c, StreamObject& s) -> EdsError {
    c.raw(callback ? "fn" : "null").dec(option).raw(context ? "ctx" : "null");
    // The option is unsigned, so this one comparison limits it to the range from 0 to
    // kProgressPeriodically.
    if (option > kProgressPeriodically) return kErrInvalidParameter;
    // All three values are replaced together, so a null callback turns reporting off and drops the
    // previous context too.
    s.progress = {callback, option, context};
    return kOk;
  });
}
