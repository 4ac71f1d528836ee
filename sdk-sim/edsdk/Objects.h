// Handles given to the client: reference-counted objects in one registry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace edssim {

enum class Kind { List, Camera, Volume, Folder, Item, Stream, Image, Evf };

const char* kindName(Kind kind);
std::optional<Kind> kindFromName(const std::string& name);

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
  // Registers a new object with one reference.
  template <class T, class... Args>
  std::shared_ptr<T> make(Args&&... args) {
    auto obj = std::make_shared<T>(std::forward<Args>(args)...);
    add(obj);
    return obj;
  }
  std::shared_ptr<Object> find(const void* handle) const;
  template <class T>
  std::shared_ptr<T> get(const void* handle) const {
    return std::dynamic_pointer_cast<T>(find(handle));
  }
  void retain(Object& obj) { ++obj.refs_; }
  // Drops one reference; the last one removes the object from the registry.
  void release(Object& obj);
  uint32_t count(std::optional<Kind> kind) const;
  std::string liveSummary() const;
  // "kind#id", "null" or "invalid".
  std::string label(const void* handle) const;
  void clear();
  // Numbers the next handle 1 again (kind#1 in the journal).
  void restartIds() { nextId_ = 1; }

 private:
  void add(std::shared_ptr<Object> obj);
  std::map<const void*, std::shared_ptr<Object>> live_;
  int nextId_ = 1;
};

inline void* handleOf(Object& obj) { return &obj; }

}  // namespace edssim
