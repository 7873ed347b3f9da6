#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tandem {

// Writes the fields of a packet, little-endian.
class ByteWriter {
 public:
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value) { Unsigned(value, 2); }
  void U32(uint32_t value) { Unsigned(value, 4); }
  void U64(uint64_t value) { Unsigned(value, 8); }
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  // A length of four bytes, then the text.
  void Text(const std::string& text);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void Unsigned(uint64_t value, int count);
  std::vector<uint8_t> bytes_;
};

// Reads the fields of a packet a partner sent. A read past the end, or a text longer than the
// limit or than what is left, fails the reader: every later read gives zero and Ok() is false.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
  uint64_t U64() { return Unsigned(8); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  std::string Text(size_t maxBytes);
  bool Ok() const { return ok_; }
  bool AtEnd() const { return ok_ && at_ == bytes_.size(); }
  size_t Left() const { return ok_ ? bytes_.size() - at_ : 0; }

 private:
  uint64_t Unsigned(int count);
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace tandem
