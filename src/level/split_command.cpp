#include "level/split_command.h"

#include <cerrno>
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
  if (field.empty()) return 0.0f;
  const char* begin = field.c_str();
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(begin, &end);
  if (end == begin) return 0.0f;
  // Non-finite values would poison the simulation: infinities and NaN read as 0.
  if (!(value == value) || value > std::numeric_limits<float>::max() ||
      value < -std::numeric_limits<float>::max())
    return 0.0f;
  return static_cast<float>(value);
}

}  // namespace tandem
