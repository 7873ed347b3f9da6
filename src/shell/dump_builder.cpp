/*
 * Grows a JSON tree through a stack of open containers. Values go through Add, which puts them
 * into the innermost container, and a Begin call pushes the place Add returned. Each Begin needs
 * its End, and inside an object Key has to come before each value.
 */
#include "shell/dump_builder.h"

#include <cmath>

namespace tandem {

namespace {

// Each byte as the character of the same number (Latin-1), so any byte sequence is valid UTF-8.
std::string BytesAsUtf8(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  // Read as unsigned, since a signed char would make bytes from 0x80 up negative and pass the test
  // below.
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else {
      // Byte 0xE9 becomes 0xC3 0xA9.
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

}  // namespace

DumpBuilder::DumpBuilder() = default;

nlohmann::ordered_json& DumpBuilder::Add(nlohmann::ordered_json value) {
  if (open_.empty()) {
    root_ = std::move(value);
    hasRoot_ = true;
    return root_;
  }
  // The stored pointers stay good because a container only grows while it is innermost, never
  // while a child of it is open.
  nlohmann::ordered_json& container = *open_.back();
  if (container.is_array()) {
    container.push_back(std::move(value));
    return container.back();
  }
  nlohmann::ordered_json& slot = container[key_];
  slot = std::move(value);
  return slot;
}

void DumpBuilder::BeginObject() { open_.push_back(&Add(nlohmann::ordered_json::object())); }
void DumpBuilder::EndObject() { open_.pop_back(); }
void DumpBuilder::BeginArray() { open_.push_back(&Add(nlohmann::ordered_json::array())); }
void DumpBuilder::EndArray() { open_.pop_back(); }

DumpBuilder& DumpBuilder::Key(const std::string& name) {
  key_ = BytesAsUtf8(name);
  return *this;
}

void DumpBuilder::String(const std::string& value) { Add(BytesAsUtf8(value)); }

void DumpBuilder::Number(double value) {
  if (std::isnan(value)) return String("nan");
  if (std::isinf(value)) return String(value > 0 ? "inf" : "-inf");
  Add(value);
}

void DumpBuilder::Integer(int64_t value) { Add(value); }
void DumpBuilder::Bool(bool value) { Add(value); }
void DumpBuilder::Null() { Add(nullptr); }

std::string DumpBuilder::Text() const {
  if (!hasRoot_) return "";
  return root_.dump(-1, ' ', true);
}

}  // namespace tandem
