/*
 * Implements the registry that turns raw handles into live objects. A handle is the object's
 * address and serves as the map key, so looking up a stale or foreign pointer never dereferences
 * it. Counting is separate from shared ownership: refs_ decides when an object leaves the
 * registry, while the shared pointers decide when its memory goes. There is no lock here, so
 * callers must serialise access.
 */
#include "edscommon/Objects.h"

#include <array>

namespace edscommon {
namespace {

// Indexed by the value of Kind in both directions, so the order must match the enum.
constexpr std::array<const char*, 8> kKindNames{"list", "camera", "volume", "folder",
                                                "item", "stream", "image",  "evf"};

}  // namespace

const char* kindName(Kind kind) { return kKindNames[static_cast<size_t>(kind)]; }

std::optional<Kind> kindFromName(const std::string& name) {
  for (size_t i = 0; i < kKindNames.size(); ++i)
    if (name == kKindNames[i]) return static_cast<Kind>(i);
  return std::nullopt;
}

void Handles::add(std::shared_ptr<Object> object) {
  object->id_ = nextId_++;
  // Taken before the move below empties the pointer.
  const void* key = object.get();
  live_.emplace(key, std::move(object));
}

std::shared_ptr<Object> Handles::find(const void* handle) const {
  const auto found = live_.find(handle);
  return found == live_.end() ? nullptr : found->second;
}

void Handles::release(Object& object) {
  if (--object.refs_ > 0) return;
  const auto found = live_.find(&object);
  if (found == live_.end()) return;
  // Keeps the object alive while its entry is erased; it is destroyed only on leaving this
  // function.
  const std::shared_ptr<Object> dying = std::move(found->second);
  live_.erase(found);
  // May recurse through a chain of holders.
  if (const auto held = std::move(dying->held_)) release(*held);
}

void Handles::hold(Object& holder, Object& held) {
  retain(held);
  holder.held_ = find(&held);
}

uint32_t Handles::count(std::optional<Kind> kind) const {
  uint32_t n = 0;
  for (const auto& [key, object] : live_)
    if (!kind || object->kind() == *kind) ++n;
  return n;
}

std::string Handles::liveSummary() const {
  std::string out;
  for (size_t i = 0; i < kKindNames.size(); ++i) {
    const uint32_t n = count(static_cast<Kind>(i));
    if (!n) continue;
    if (!out.empty()) out += ' ';
    out += std::string(kKindNames[i]) + "=" + std::to_string(n);
  }
  return out.empty() ? "none" : out;
}

std::string Handles::label(const void* handle) const {
  if (!handle) return "null";
  const auto object = find(handle);
  if (!object) return "invalid";
  return std::string(kindName(object->kind())) + "#" + std::to_string(object->id());
}

void Handles::clear() {
  // Takes one entry at a time, because a destructor may release further objects and so change the
  // map, which would break an iterator. Reference counts are ignored.
  while (!live_.empty()) {
    const std::shared_ptr<Object> dying = std::move(live_.begin()->second);
    live_.erase(live_.begin());
  }
}

}  // namespace edscommon
