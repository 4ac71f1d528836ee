// One value of a scenario file with its path ("cameras[0].faults[1].call"), so that every
// refusal names the place it concerns.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace edssim {

class Field {
 public:
  Field(const nlohmann::json& value, std::string path) : value_(value), path_(std::move(path)) {}

  // Throws std::runtime_error "<path>: <why>".
  [[noreturn]] void refuse(const std::string& why) const;

  bool isNull() const { return value_.is_null(); }
  bool isList() const { return value_.is_array(); }
  // Whether the object has this member; anything but an object is refused.
  bool has(const char* key) const;
  // The member named key; refused as missing when there is none.
  Field member(const char* key) const;
  // The elements of a list; anything else is refused.
  std::vector<Field> list() const;
  // The members of an object, by name; anything else is refused.
  std::vector<std::pair<std::string, Field>> members() const;
  // Refuses anything but an object and the first member not named in keys.
  void allowKeys(const std::vector<std::string_view>& keys) const;

  // A JSON integer or a text in C notation ("0x81", "-1") within min..max.
  int64_t integer(int64_t min, int64_t max) const;
  std::string text(size_t maxBytes = std::numeric_limits<size_t>::max()) const;
  bool boolean() const;

 private:
  std::string pathOf(std::string_view key) const;
  Field child(std::string_view key) const;
  const nlohmann::json& value_;
  std::string path_;
};

// A number written as a text in C notation, as scenario keys and values may be.
bool numberFromText(const std::string& text, int64_t& out);

}  // namespace edssim
