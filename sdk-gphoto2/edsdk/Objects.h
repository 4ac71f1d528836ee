// Handles given to the client: reference-counted objects in one registry, as the
// vendor library counts them (each object starts with one reference).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace gp2 {

enum class Kind { List, Camera, Volume, Folder, Item, Stream, Image, Evf };

const char* kindName(Kind kind);

class Object {
 public:
  explicit Object(Kind kind) : kind_(kind) {}
  virtual ~Object() = default;
  Kind kind() const { return kind_; }
  int id() const { return id_; }
  int refs() const { return refs_; }

 private:
  friend class Handles;
  Kind kind_;
  int id_ = 0;
  int refs_ = 1;
};

class Handles {
 public:
  template <class T, class... Args>
  T* make(Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = object.get();
    add(std::move(object));
    return raw;
  }
  Object* find(const void* handle) const;
  template <class T>
  T* get(const void* handle) const {
    return dynamic_cast<T*>(find(handle));
  }
  void retain(Object& object) { ++object.refs_; }
  // Drops one reference; the last one destroys the object.
  void release(Object& object);
  uint32_t count() const { return static_cast<uint32_t>(live_.size()); }
  // "camera=1 stream=2", or "none".
  std::string liveSummary() const;
  // "kind#id", "null" or "invalid".
  std::string label(const void* handle) const;
  // Destroys every object (the library's end).
  void clear();

 private:
  void add(std::unique_ptr<Object> object);
  std::map<const void*, std::unique_ptr<Object>> live_;
  int nextId_ = 1;
};

}  // namespace gp2
