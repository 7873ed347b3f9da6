#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tandem {

// Builds the state dump as an ordered JSON tree, value by value in the order the dump lists them;
// nlohmann-json writes the text. Numbers keep full precision (the shortest text that reads back
// the same double); non-finite numbers become the strings "nan", "inf" and "-inf". Level texts
// are not guaranteed to be UTF-8, so every byte of a text goes in as the character of the same
// number and bytes outside printable ASCII come out as \u00XX.
class DumpBuilder {
 public:
  DumpBuilder();

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // Names the next value inside an object.
  DumpBuilder& Key(const std::string& name);
  void String(const std::string& value);
  void Number(double value);
  void Integer(int64_t value);
  void Bool(bool value);
  void Null();

  template <typename Value>
  void Field(const std::string& name, const Value& value) {
    Key(name);
    Write(value);
  }

  // The compact text of everything built so far (the first value built is the root).
  std::string Text() const;

 private:
  // Adds a value to the open container (or makes it the root) and returns where it went.
  nlohmann::ordered_json& Add(nlohmann::ordered_json value);
  void Write(const std::string& value) { String(value); }
  void Write(const char* value) { String(value); }
  void Write(double value) { Number(value); }
  void Write(float value) { Number(static_cast<double>(value)); }
  void Write(bool value) { Bool(value); }
  template <typename Int>
  void Write(Int value) {
    Integer(static_cast<int64_t>(value));
  }

  nlohmann::ordered_json root_;
  std::vector<nlohmann::ordered_json*> open_;  // the containers being filled, innermost last
  std::string key_;
  bool hasRoot_ = false;
};

}  // namespace tandem
