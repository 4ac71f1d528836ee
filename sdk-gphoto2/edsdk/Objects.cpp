/*
 * Owns the client's handles in a map keyed by object address, so that a stale or foreign pointer
 * is only compared, not dereferenced. Objects start with one reference, and the release that
 * brings the count to zero destroys them.
 */
#include "Objects.h"

#include <array>

namespace gp2 {

const char* kindName(Kind kind) {
  // Indexed by the enum's value, so the order must follow Kind: Item is 4 and gives "item".
  static constexpr std::array<const char*, 8> names{"list", "camera", "volume", "folder",
                                                    "item", "stream", "image",  "evf"};
  return names[static_cast<size_t>(kind)];
}

void Handles::add(std::unique_ptr<Object> object) {
  object->id_ = nextId_++;
  const void* key = object.get();
  live_.emplace(key, std::move(object));
}

Object* Handles::find(const void* handle) const {
  const auto found = live_.find(handle);
  return found == live_.end() ? nullptr : found->second.get();
}

void Handles::release(Object& object) {
  if (--object.refs_ > 0) return;
  // Taken out first: a destructor may release further objects.
  const auto found = live_.find(&object);
  if (found == live_.end()) return;
  std::unique_ptr<Object> dying = std::move(found->second);
  live_.erase(found);
}

std::string Handles::liveSummary() const {
  // The map sorts by kind name, so the summary doesn't depend on object addresses.
  std::map<std::string, int> counts;
  for (const auto& [key, object] : live_) ++counts[kindName(object->kind())];
  std::string out;
  for (const auto& [kind, n] : counts) {
    if (!out.empty()) out += ' ';
    out += kind + "=" + std::to_string(n);
  }
  return out.empty() ? "none" : out;
}

std::string Handles::label(const void* handle) const {
  if (!handle) return "null";
  const Object* object = find(handle);
  if (!object) return "invalid";
  return std::string(kindName(object->kind())) + "#" + std::to_string(object->id());
}

void Handles::clear() {
  // Starts from begin() each round, because a destructor may release other objects and so erase
  // their entries.
  while (!live_.empty()) {
    std::unique_ptr<Object> dying = std::move(live_.begin()->second);
    live_.erase(live_.begin());
  }
  nextId_ = 1;
}

}  // namespace gp2
