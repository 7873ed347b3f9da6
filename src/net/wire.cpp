/*
 * Packs numbers and texts into bytes and unpacks them in the same order. Byte k carries bits 8k to
 * 8k+7, so a 16-bit 0x1234 travels as 34 12 whatever the machine's own byte order.
 */
#include "net/wire.h"

namespace tandem {

void ByteWriter::Unsigned(uint64_t value, int count) {
  for (int k = 0; k < count; ++k) bytes_.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

void ByteWriter::Text(const std::string& text) {
  U32(static_cast<uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

uint64_t ByteReader::Unsigned(int count) {
  // Compared with what is left, since at_ + count could wrap; at_ never passes the size.
  if (!ok_ || bytes_.size() - at_ < static_cast<size_t>(count)) {
    ok_ = false;
    return 0;
  }
  uint64_t value = 0;
  for (int k = 0; k < count; ++k) value |= uint64_t{bytes_[at_ + k]} << (8 * k);
  at_ += count;
  return value;
}

std::string ByteReader::Text(size_t maxBytes) {
  const uint32_t size = U32();
  if (!ok_ || size > maxBytes || size > bytes_.size() - at_) {
    ok_ = false;
    return {};
  }
  std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), size);
  at_ += size;
  return text;
}

}  // namespace tandem
