/*
 * Turns JSON text into a tree of values that a test can index without checking each step.
 * JsonReader moves one cursor through the text, and Parse calls itself for each nested member or
 * element, leaving the cursor just past the value it read. The finished tree owns its strings and
 * children, so it no longer depends on the text.
 */
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tandem::testing {

// A parsed JSON value of the headless state dump; a missing key or index gives a null value.
struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  double number = 0.0;
  std::string text;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> fields;

  const JsonValue& operator[](const std::string& key) const {
    for (const auto& [name, value] : fields) {
      // Members stay in text order, so the first of two equal keys wins.
      if (name == key) return value;
    }
    return Null();
  }
  const JsonValue& operator[](size_t index) const {
    // Both branches are const lvalues, so this returns a reference and copies nothing. Further
    // lookups on a null value give null again.
    return index < items.size() ? items[index] : Null();
  }
  double Num() const { return number; }
  int Int() const { return static_cast<int>(number); }

 private:
  static const JsonValue& Null() {
    static const JsonValue null;
    return null;
  }
};

// Parses the dump text; enough of JSON for what the dump writer produces.
class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : s_(text) {}

  // Reads one value. Blank text gives a null value, and text after the value is left unread.
  JsonValue Parse() {
    Space();
    JsonValue v;
    if (i_ >= s_.size()) return v;
    const char c = s_[i_];
    if (c == '{') {
      v.kind = JsonValue::Kind::kObject;
      ++i_;
      Space();
      while (i_ < s_.size() && s_[i_] != '}') {
        std::string key = String();
        Space();
        ++i_;  // ':'
        v.fields.emplace_back(std::move(key), Parse());
        Space();
        if (i_ < s_.size() && s_[i_] == ',') ++i_;
        Space();
      }
      ++i_;
    } else if (c == '[') {
      v.kind = JsonValue::Kind::kArray;
      ++i_;
      Space();
      while (i_ < s_.size() && s_[i_] != ']') {
        v.items.push_back(Parse());
        Space();
        if (i_ < s_.size() && s_[i_] == ',') ++i_;
        Space();
      }
      ++i_;
    } else if (c == '"') {
      v.kind = JsonValue::Kind::kString;
      v.text = String();
    } else if (s_.compare(i_, 4, "true") == 0 || s_.compare(i_, 5, "false") == 0) {
      v.kind = JsonValue::Kind::kBool;
      // A bool is kept in number, so Num() and Int() give 1 for true and 0 for false.
      v.number = s_[i_] == 't' ? 1.0 : 0.0;
      i_ += s_[i_] == 't' ? 4 : 5;
    } else if (s_.compare(i_, 4, "null") == 0) {
      i_ += 4;
    } else {
      v.kind = JsonValue::Kind::kNumber;
      char* end = nullptr;
      v.number = std::strtod(s_.c_str() + i_, &end);
      i_ = static_cast<size_t>(end - s_.c_str());
    }
    return v;
  }

 private:
  void Space() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  std::string String() {
    std::string out;
    ++i_;  // opening quote
    while (i_ < s_.size() && s_[i_] != '"') {
      // Skips the backslash and takes the next character as it is, so an escaped quote does not
      // end the string.
      if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
      out += s_[i_++];
    }
    ++i_;
    return out;
  }

  // Not a copy: the caller's string must outlive the reader.
  const std::string& s_;
  size_t i_ = 0;
};

}  // namespace tandem::testing
