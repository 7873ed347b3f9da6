#pragma once

#include <functional>
#include <string>

#include "level/level_language.h"
#include "level/split_command.h"

namespace tandem {

// One line of a level or trigger file as the reader executed it.
struct ReadLine {
  const std::string& path;  // the game path of the file that holds the line
  int number;               // 1-based
  const std::string& text;
  LineKind kind;
  const Fields& fields;  // the field array after the line was split
};

// Told about every line right after the reader executed it; tools that explain a level (the level
// checker) watch the reader through it instead of reading the file a second way.
using LineObserver = std::function<void(const ReadLine&)>;

}  // namespace tandem
