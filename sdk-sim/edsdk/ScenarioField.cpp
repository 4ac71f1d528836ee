/*
 * Reads JSON values with checks of type and range, and turns a failed check into an exception that
 * starts with the path of the value. A Field refers to its JSON value without owning it, so the
 * document must outlive it. The path grows on the way down, from "cameras" to "cameras[0]" to
 * "cameras[0].card".
 */
#include "ScenarioField.h"

#include <algorithm>
#include <stdexcept>

namespace edssim {

using nlohmann::json;

// Base 0 lets the prefix decide: "0x10" is 16 and "010" is octal 8. Trailing characters, as in
// "12ms", fail the length test; an empty or overflowing text makes stoll throw. In all these cases
// out keeps its old value.
bool numberFromText(const std::string& text, int64_t& out) {
  try {
    size_t used = 0;
    const long long n = std::stoll(text, &used, 0);
    if (used != text.size()) return false;
    out = n;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void Field::refuse(const std::string& why) const {
  throw std::runtime_error((path_.empty() ? std::string("scenario") : path_) + ": " + why);
}

std::string Field::pathOf(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

Field Field::child(std::string_view key) const {
  return Field(value_.at(std::string(key)), pathOf(key));
}

bool Field::has(const char* key) const {
  if (!value_.is_object()) refuse("expected an object");
  return value_.contains(key);
}

Field Field::member(const char* key) const {
  if (!has(key)) {
    // There is no value to refer to for a missing member, so a shared null stands in and lends
    // refuse the full path.
    static const json kNull;
    Field(kNull, pathOf(key)).refuse("missing");
  }
  return child(key);
}

std::vector<Field> Field::list() const {
  if (!value_.is_array()) refuse("expected a list");
  std::vector<Field> out;
  for (size_t i = 0; i < value_.size(); ++i)
    out.emplace_back(value_[i], path_ + "[" + std::to_string(i) + "]");
  return out;
}

std::vector<std::pair<std::string, Field>> Field::members() const {
  if (!value_.is_object()) refuse("expected an object");
  std::vector<std::pair<std::string, Field>> out;
  for (auto it = value_.begin(); it != value_.end(); ++it)
    out.emplace_back(it.key(), child(it.key()));
  return out;
}

void Field::allowKeys(const std::vector<std::string_view>& keys) const {
  for (const auto& [key, value] : members())
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) value.refuse("unknown key");
}

int64_t Field::integer(int64_t min, int64_t max) const {
  int64_t n = 0;
  // Has to be tested first, because is_number_integer is also true for unsigned numbers. A value
  // above the signed range is clamped to the largest int64_t and so fails any smaller max, where a
  // plain conversion could wrap to a negative number.
  if (value_.is_number_unsigned()) {
    const uint64_t u = value_.get<uint64_t>();
    n = u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
            ? std::numeric_limits<int64_t>::max()
            : static_cast<int64_t>(u);
  } else if (value_.is_number_integer()) {
    n = value_.get<int64_t>();
  } else if (value_.is_number_float()) {
    refuse("expected a whole number");
  } else if (!value_.is_string() || !numberFromText(value_.get<std::string>(), n)) {
    refuse("expected a number");
  }
  if (n < min || n > max)
    refuse(value_.dump() + " is out of range " + std::to_string(min) + "-" + std::to_string(max));
  return n;
}

std::string Field::text(size_t maxBytes) const {
  if (!value_.is_string()) refuse("expected a text");
  std::string s = value_.get<std::string>();
  if (s.size() > maxBytes) refuse("longer than " + std::to_string(maxBytes) + " bytes");
  return s;
}

bool Field::boolean() const {
  if (!value_.is_boolean()) refuse("expected true or false");
  return value_.get<bool>();
}

}  // namespace edssim
