/*
 * Looks up rows of the line kind table, by kind for spelling a line and by keyword for recognising
 * one.
 */
#include "level/level_language.h"

#include <optional>

#include "platform/plain_text.h"

namespace tandem {

const LineKindInfo* InfoOf(LineKind kind) {
  for (const LineKindInfo& info : kLineKinds) {
    if (info.kind == kind) return &info;
  }
  return nullptr;
}

LineKind ClassifyLine(const std::string& line) {
  std::optional<std::string> lower;  // made once, when the first any-case keyword is tried
  // Row order decides: "triggerconditiontype(and)" also holds "condition", so the longer keyword
  // must be tried first.
  for (const LineKindInfo& info : kLineKinds) {
    if (info.keywordCase == KeywordCase::kAny) {
      if (!lower) lower = Lower(line);
      if (lower->find(info.keyword) != std::string::npos) return info.kind;
    } else if (line.find(info.keyword) != std::string::npos) {
      return info.kind;
    }
  }
  return LineKind::kNone;
}

}  // namespace tandem
