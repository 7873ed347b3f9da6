#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandem {

// A small streaming JSON writer: numbers at full precision (shortest text that reads back the
// same double), non-finite numbers as the strings "nan", "inf" and "-inf".
class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // Names the next value inside an object.
  JsonWriter& Key(const std::string& name);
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

  const std::string& Text() const { return text_; }

 private:
  void Separate();
  void Write(const std::string& value) { String(value); }
  void Write(const char* value) { String(value); }
  void Write(double value) { Number(value); }
  void Write(float value) { Number(static_cast<double>(value)); }
  void Write(bool value) { Bool(value); }
  template <typename Int>
  void Write(Int value) { Integer(static_cast<int64_t>(value)); }

  std::string text_;
  std::vector<bool> first_;  // per open container: no element written yet
  bool afterKey_ = false;
};

}  // namespace tandem
