#pragma once

#include <cctype>
#include <string>

namespace tandem {

// The text in double quotes, as the checker's messages name what a line says.
inline std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// An optional "-" and digits, nothing else: what the game writes and reads back unchanged.
inline bool IsWholeNumber(const std::string& text) {
  size_t k = text.size() > 1 && text[0] == '-' ? 1 : 0;
  if (k == text.size()) return false;
  for (; k < text.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
  }
  return true;
}

}  // namespace tandem
