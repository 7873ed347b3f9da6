/*
 * Appends JSON to one string as the calls arrive. Keys and values first pass through Separate,
 * which places commas from a stack holding one flag per open container. Callers must pair each
 * Begin with its End and name object members with Key, since nothing checks this.
 */
#include "shell/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tandem {

void JsonWriter::Separate() {
  // The comma, if needed, was already placed before the key.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) text_ += ',';
    first_.back() = false;
  }
}

void JsonWriter::BeginObject() {
  Separate();
  text_ += '{';
  first_.push_back(true);
}

void JsonWriter::EndObject() {
  first_.pop_back();
  text_ += '}';
}

void JsonWriter::BeginArray() {
  Separate();
  text_ += '[';
  first_.push_back(true);
}

void JsonWriter::EndArray() {
  first_.pop_back();
  text_ += ']';
}

JsonWriter& JsonWriter::Key(const std::string& name) {
  String(name);
  text_ += ':';
  // Set after String, whose Separate would otherwise use it up and leave a comma before the value.
  afterKey_ = true;
  return *this;
}

void JsonWriter::String(const std::string& value) {
  Separate();
  text_ += '"';
  for (unsigned char c : value) {
    switch (c) {
      case '"': text_ += "\\\""; break;
      case '\\': text_ += "\\\\"; break;
      case '\n': text_ += "\\n"; break;
      case '\r': text_ += "\\r"; break;
      case '\t': text_ += "\\t"; break;
      default:
        if (c < 0x20 || c >= 0x7f) {
          // Level texts are not guaranteed to be valid UTF-8: escape every non-ASCII byte.
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          text_ += buffer;
        } else {
          text_ += static_cast<char>(c);
        }
    }
  }
  text_ += '"';
}

void JsonWriter::Number(double value) {
  if (std::isnan(value)) return String("nan");
  if (std::isinf(value)) return String(value > 0 ? "inf" : "-inf");
  Separate();
  char buffer[64];
  // to_chars writes no terminator, so result.ptr marks the end.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text_.append(buffer, result.ptr);
}

void JsonWriter::Integer(int64_t value) {
  Separate();
  text_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  Separate();
  text_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  Separate();
  text_ += "null";
}

}  // namespace tandem
