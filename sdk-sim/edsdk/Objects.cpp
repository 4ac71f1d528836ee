/*
 * Keeps the registry of objects whose addresses serve as client handles. A handle is looked up by
 * address and never dereferenced before it is found, so an unknown pointer yields null. Reference
 * counts decide how long the registry holds an object; a shared_ptr taken from find() keeps it
 * alive beyond that.
 */
#include "Objects.h"

namespace edssim {
namespace {
// Indexed by the value of Kind, so the order must follow the enum, and the loops over 8 kinds must
// grow with it.
const char* const kKindNames[] = {"list", "camera", "volume", "folder",
                                  "item", "stream", "image",  "evf"};
}

const char* kindName(Kind kind) { return kKindNames[static_cast<int>(kind)]; }

std::optional<Kind> kindFromName(const std::string& name) {
  for (int i = 0; i < 8; ++i)
    if (name == kKindNames[i]) return static_cast<Kind>(i);
  return std::nullopt;
}

void Handles::add(std::shared_ptr<Object> obj) {
  obj->id_ = nextId_++;
  // std::move is just a cast here, so obj.get() still reads the key before the assignment empties
  // obj.
  live_[obj.get()] = std::move(obj);
}

std::shared_ptr<Object> Handles::find(const void* handle) const {
  const auto it = live_.find(handle);
  return it == live_.end() ? nullptr : it->second;
}

void Handles::release(Object& obj) {
  // The erase can destroy obj, so it must not be touched afterwards unless the caller holds a
  // shared_ptr to it.
  if (--obj.refs_ <= 0) live_.erase(&obj);
}

uint32_t Handles::count(std::optional<Kind> kind) const {
  uint32_t n = 0;
  for (const auto& [h, obj] : live_)
    if (!kind || obj->kind() == *kind) ++n;
  return n;
}

std::string Handles::liveSummary() const {
  std::string out;
  for (int i = 0; i < 8; ++i) {
    const uint32_t n = count(static_cast<Kind>(i));
    if (n) out += std::string(out.empty() ? "" : " ") + kKindNames[i] + "=" + std::to_string(n);
  }
  return out.empty() ? "none" : out;
}

std::string Handles::label(const void* handle) const {
  if (!handle) return "null";
  const auto obj = find(handle);
  if (!obj) return "invalid";
  return std::string(kindName(obj->kind())) + "#" + std::to_string(obj->id());
}

void Handles::clear() { live_.clear(); }

}  // namespace edssim
