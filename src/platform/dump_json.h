#pragma once

#include <cstdint>
#include <list>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>

namespace tandem {

// The state dump's JSON: an ordered tree, so that the fields come out in the order they are
// listed. Each record's fields are listed once, in a dump file beside the record
// (physics/world_dump.h, level/level_dump.h, ...); the shell's state dump only assembles them.
using DumpJson = nlohmann::ordered_json;

// A text as the dump writes it. Level texts are not guaranteed to be UTF-8, so every byte goes in
// as the character of the same number, and bytes outside printable ASCII come out as \u00XX.
DumpJson DumpText(const std::string& bytes);
// A name of a dump object's field, its bytes taken as DumpText takes them.
std::string DumpKey(const std::string& bytes);
// A number at full precision (the shortest text that reads back the same double); non-finite
// numbers become the strings "nan", "inf" and "-inf".
DumpJson DumpNumber(double value);

inline DumpJson DumpValue(const DumpJson& value) { return value; }
inline DumpJson DumpValue(const std::string& value) { return DumpText(value); }
inline DumpJson DumpValue(const char* value) { return DumpText(value); }
inline DumpJson DumpValue(double value) { return DumpNumber(value); }
inline DumpJson DumpValue(float value) { return DumpNumber(static_cast<double>(value)); }
inline DumpJson DumpValue(bool value) { return DumpJson(value); }
template <typename Int, std::enable_if_t<std::is_integral_v<Int>, int> = 0>
DumpJson DumpValue(Int value) {
  return DumpJson(static_cast<int64_t>(value));
}

// Adds a field to a dump object (the object's existing field of that name keeps its place).
template <typename Value>
void DumpField(DumpJson& object, const std::string& name, const Value& value) {
  object[DumpKey(name)] = DumpValue(value);
}

inline void DumpField(DumpJson& object, const std::string& name, DumpJson&& value) {
  object[DumpKey(name)] = std::move(value);
}

// An object listed field by field: DumpFields()("id", id)("type", type).
class DumpFields {
 public:
  DumpFields() : json_(DumpJson::object()) {}
  template <typename Value>
  DumpFields& operator()(const std::string& name, const Value& value) {
    DumpField(json_, name, value);
    return *this;
  }
  DumpFields& operator()(const std::string& name, DumpJson&& value) {
    json_[DumpKey(name)] = std::move(value);
    return *this;
  }
  // The object listed so far; taking it leaves the builder empty.
  operator DumpJson() { return Take(); }
  DumpJson Take() { return std::move(json_); }

 private:
  DumpJson json_;
};

// An array of values, each written as DumpValue writes it.
template <typename Range>
DumpJson DumpList(const Range& values) {
  DumpJson list = DumpJson::array();
  for (const auto& value : values) list.push_back(DumpValue(value));
  return list;
}

// A list element in the dump is its index in the list (-1: none).
template <typename Element>
int64_t IndexIn(const std::list<Element>& list, const Element* element) {
  if (!element) return -1;
  int64_t index = 0;
  for (const Element& candidate : list) {
    if (&candidate == element) return index;
    ++index;
  }
  return -1;
}

}  // namespace tandem
