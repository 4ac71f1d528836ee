#include "Call.h"

#include <cstring>

namespace edssim {

using namespace eds;

Call& Call::raw(const std::string& s) {
  if (!args_.empty()) args_ += ", ";
  args_ += s;
  return *this;
}

Call& Call::ref(const void* handle) {
  if (!subject) {
    const auto obj = sim.handles.find(handle);
    if (auto cam = std::dynamic_pointer_cast<CameraObject>(obj))
      subject = cam->cam->index();
    else if (auto vol = std::dynamic_pointer_cast<VolumeObject>(obj))
      subject = vol->cam->index();
    else if (auto item = std::dynamic_pointer_cast<ItemObject>(obj))
      subject = item->cam->index();
  }
  return raw(sim.handles.label(handle));
}
Call& Call::hex(uint32_t v) { return raw(hex32(v)); }
Call& Call::dec(int64_t v) { return raw(std::to_string(v)); }
Call& Call::text(const char* s) { return raw(s ? concat({"\"", s, "\""}) : "null"); }

std::string Call::describe(const void* bytes, uint32_t size, bool isText) {
  if (!bytes) return "null";
  if (isText) {
    const char* s = static_cast<const char*>(bytes);
    return concat({"\"", std::string_view(s, strnlen(s, size)), "\""});
  }
  auto word = [&](uint32_t i) {
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(bytes) + i * 4, 4);
    return v > -65536 && v < 65536 ? std::to_string(v) : hex32(static_cast<uint32_t>(v));
  };
  if (size == 4) return word(0);
  if (size % 4 == 0 && size <= 32) {
    std::string s = "{";
    for (uint32_t i = 0; i < size / 4; ++i) {
      if (i) s += ", ";
      s += word(i);
    }
    return s + "}";
  }
  return concat({"<", std::to_string(size), " bytes>"});
}

Call& Call::data(const void* bytes, uint32_t size, bool isText) {
  if (!args_.empty()) args_ += ", ";
  args_ += std::to_string(size) + "=" + describe(bytes, size, isText);
  return *this;
}

std::optional<EdsError> Call::blocked(bool needsInit) {
  sim.holds.pass(name_, match, lock);
  if (auto fault = sim.faults.hit(name_, match, subject)) return fault;
  if (needsInit && !sim.initialized) return kErrInvalidFunctionCall;
  return std::nullopt;
}

EdsError Call::finish(EdsError result) {
  std::string line = std::string(name_) + "(" + args_ + ") -> " + hex32(result);
  if (!out.empty()) line += " => " + out;
  sim.journal.add(line, started);
  sim.schedule.callFinished(sim, name_, match, subject);
  return result;
}

EdsError Call::camera(const void* handle, std::shared_ptr<SimCamera>& cam, bool needSession) {
  const auto obj = get<CameraObject>(handle);
  if (!obj) return kErrInvalidHandle;
  cam = obj->cam;
  if (!cam->connected) return kErrDisconnected;
  if (needSession && !cam->sessionOpen) return kErrSessionNotOpen;
  return kOk;
}

namespace {

void reportProgress(Call& c, Stream& stream, uint32_t percent) {
  if (!stream.progress) return;
  c.sim.journal.add("->Progress(" + std::to_string(percent) + ")");
  const EdsProgressCallback fn = stream.progress;
  void* ctx = stream.progressContext;
  c.unlocked([&] { return fn(percent, ctx); });
}

}  // namespace

EdsError writeWithProgress(Call& c, Stream& stream, uint64_t size,
                           const std::function<EdsError(uint64_t, uint64_t)>& write) {
  const uint32_t option = stream.progressOption;
  if (option == kProgressPeriodically) reportProgress(c, stream, 0);
  uint64_t done = 0;
  for (uint32_t part = 1; part <= 10; ++part) {
    const uint64_t end = size / 10 * part + size % 10 * part / 10;
    if (end > done) {
      if (const EdsError r = write(done, end - done)) return r;
      done = end;
    }
    if (option == kProgressPeriodically || (option == kProgressDone && part == 10))
      reportProgress(c, stream, part * 10);
  }
  return kOk;
}

}  // namespace edssim
