#pragma once

#include <cctype>
#include <string>

namespace tandem {

// Text as the game's files compare it: ASCII letters folded to lower case, other bytes kept.
inline std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The text without the spaces and tabs around it.
inline std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

}  // namespace tandem
