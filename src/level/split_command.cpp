#include "level/split_command.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tandem {

void SplitFields(const std::string& line, Fields& fields) {
  size_t open = line.find('(');
  size_t s = open == std::string::npos ? 0 : open + 1;
  size_t n = 1;
  for (char c : line) {
    if (c == ',') ++n;
  }
  for (size_t k = 1; k <= n; ++k) {
    size_t end;
    if (k < n) {
      end = line.find(',', s);
    } else {
      end = line.find(')', s);
    }
    std::string field;
    if (end == std::string::npos) {
      // The last field without a closing ")" is empty; a missing "," cannot happen before n.
      end = line.size();
    } else if (s <= end) {
      field = line.substr(s, end - s);
    }
    if (k <= kMaxFields) fields[k] = std::move(field);
    if (k > kMaxFields) break;
    s = end + 1;
    if (s > line.size()) s = line.size();
  }
}

Command SplitCommand(const std::string& text) {
  Command command;
  size_t open = text.find('(');
  if (open != std::string::npos) command.name = text.substr(0, open);
  SplitFields(text, command.fields);
  return command;
}

int32_t FieldInt(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && field[i] == '-') {
    negative = true;
    ++i;
  }
  int64_t value = 0;
  while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
    // Saturate rather than overflow on absurdly long digit runs.
    if (value < (int64_t{1} << 40)) value = value * 10 + (field[i] - '0');
    ++i;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

float FieldReal(const std::string& field) {
  // Keep only the decimal number at the start (sign, digits, point, exponent), so that hexadecimal,
  // "inf" and "nan" texts read as 0 like any other text without digits.
  size_t i = 0;
  while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  std::string number;
  auto digits = [&]() {
    size_t count = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
      number.push_back(field[i++]);
      ++count;
    }
    return count;
  };
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) number.push_back(field[i++]);
  size_t mantissa = digits();
  if (i < field.size() && field[i] == '.') {
    number.push_back(field[i++]);
    mantissa += digits();
  }
  if (mantissa == 0) return 0.0f;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    const size_t mark = number.size();
    const size_t resume = i;
    number.push_back(field[i++]);
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) number.push_back(field[i++]);
    if (digits() == 0) {
      number.resize(mark);
      i = resume;
    }
  }
  // Straight to 32 bits: going through a double first would round twice.
  const float value = std::strtof(number.c_str(), nullptr);
  // Non-finite values would poison the simulation.
  if (!std::isfinite(value)) return 0.0f;
  return value;
}

std::string CutText(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  // Back off continuation bytes (10xxxxxx) so the cut falls before a character's first byte.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace tandem
