#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "checker/trigger_text_check.h"

namespace tandem {

// One finding of the level checker, at a line of the level or of a trigger file it loads.
struct LevelProblem {
  Severity severity = Severity::kError;
  std::string path;  // game path of the file
  int line = 0;      // 1-based; 0 for the file as a whole
  std::string text;  // the line as written
  std::string message;
};

// Where a problem is: the file, the line and the order in which the reader met it.
struct Location {
  std::string path;
  int line = 0;
  std::string text;
  int order = 0;
};

// The checker's findings as they come; Sorted gives them in the order the reader met their lines.
class ProblemList {
 public:
  void Report(Severity severity, const Location& at, std::string message) {
    problems_.push_back({at.order, {severity, at.path, at.line, at.text, std::move(message)}});
  }
  void Error(const Location& at, std::string message) {
    Report(Severity::kError, at, std::move(message));
  }
  void Warn(const Location& at, std::string message) {
    Report(Severity::kWarning, at, std::move(message));
  }

  std::vector<LevelProblem> Sorted() {
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LevelProblem> result;
    for (auto& entry : problems_) result.push_back(std::move(entry.second));
    return result;
  }

 private:
  std::vector<std::pair<int, LevelProblem>> problems_;
};

}  // namespace tandem
