#include "platform/dump_json.h"

#include <cmath>

namespace tandem {

std::string DumpKey(const std::string& bytes) {
  // Each byte as the character of the same number (Latin-1), so any byte sequence is valid UTF-8.
  std::string text;
  text.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

DumpJson DumpText(const std::string& bytes) { return DumpJson(DumpKey(bytes)); }

DumpJson DumpNumber(double value) {
  if (std::isnan(value)) return DumpJson("nan");
  if (std::isinf(value)) return DumpJson(value > 0 ? "inf" : "-inf");
  return DumpJson(value);
}

}  // namespace tandem
