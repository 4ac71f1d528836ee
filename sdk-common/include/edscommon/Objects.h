// Handles given to the client: reference-counted objects in one registry, as the
// vendor library counts them (each object starts with one reference).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace edscommon {

enum class Kind { List, Camera, Volume, Folder, Item, Stream, Image, Evf };

const char* kindName(Kind kind);
std::optional<Kind> kindFromName(const std::string& name);

class Object {
 public:
  explicit Object(Kind kind) : kind_(kind) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  Kind kind() const { return kind_; }
  int id() const { return id_; }
  int refs() const { return refs_; }

 private:
  friend class Handles;
  std::shared_ptr<Object> held_;  // a handle it keeps one reference of
  Kind kind_;
  int id_ = 0;
  int refs_ = 1;
};

// The registry owns one share of each object; a call that goes on with the
// library unlocked keeps its own share, so a release from another thread
// never frees an object under it. An object leaves the registry before it is
// destroyed: its destructor may release further objects.
class Handles {
 public:
  // Registers a new object with one reference.
  template <class T, class... Args>
  std::shared_ptr<T> make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    add(object);
    return object;
  }
  std::shared_ptr<Object> find(const void* handle) const;
  template <class T>
  std::shared_ptr<T> get(const void* handle) const {
    return std::dynamic_pointer_cast<T>(find(handle));
  }
  void retain(Object& object) { ++object.refs_; }
  // Drops one reference; the last one takes the object out of the registry
  // and drops the reference it held.
  void release(Object& object);
  // The holder keeps one reference of the held object until its own last release.
  void hold(Object& holder, Object& held);
  // Live objects of one kind, or of every kind.
  uint32_t count(std::optional<Kind> kind = std::nullopt) const;
  // "camera=1 stream=2", or "none".
  std::string liveSummary() const;
  // "kind#id", "null" or "invalid".
  std::string label(const void* handle) const;
  // Drops every object (the library's end).
  void clear();
  // Numbers the next handle 1 again (kind#1 in the journal).
  void restartIds() { nextId_ = 1; }

 private:
  void add(std::shared_ptr<Object> object);
  std::map<const void*, std::shared_ptr<Object>> live_;
  int nextId_ = 1;
};

}  // namespace edscommon
