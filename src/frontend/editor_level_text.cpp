/*
 * Edits a level as text, line by line. Each public function splits the text, walks the lines once
 * while tracking whether it is between the trigger header and the camera header, and either joins
 * the resulting lines again or returns the section's lines. Joining puts \r\n after each line,
 * whatever line ends the input had. Records are recognised by the exact start of a line, so the
 * text must be in the canonical layout.
 */
#include "frontend/editor_level_text.h"

#include <algorithm>
#include <set>

#include "level/level_language.h"
#include "level/split_command.h"

namespace tandem {

namespace {

// A \r\n pair, a lone \r and a lone \n each end one line. Blank lines inside the text survive, but
// a final line end adds none: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      ++end;
    }
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Whether the line, in the canonical layout, is a record of that kind.
bool Starts(const std::string& line, LineKind kind) {
  // The bracket keeps a longer name that merely begins with this one from matching.
  return line.rfind(std::string(InfoOf(kind)->written) + "(", 0) == 0;
}

Fields FieldsOf(const std::string& line) {
  Fields fields{};
  SplitFields(line, fields);
  return fields;
}

}  // namespace

std::string RemoveFromLevelText(const std::string& text, EditorPick kind, int32_t idOrIndex) {
  const LineKind listed = kind == EditorPick::kHalfSpace    ? LineKind::kHalfSpace
                          : kind == EditorPick::kWaterSpace ? LineKind::kWaterSpace
                          : kind == EditorPick::kPortal     ? LineKind::kPortal
                          : kind == EditorPick::kRegion     ? LineKind::kRegion
                                                            : LineKind::kNone;
  std::set<int32_t> particles;  // ids of the removed entity's particles
  std::vector<std::string> kept;
  int32_t position = 0;
  bool inTriggers = false;
  for (const std::string& line : SplitLines(text)) {
    if (line == kTriggersHeader) inTriggers = true;
    if (line == kCameraHeader) inTriggers = false;
    bool drop = false;
    if (!inTriggers && kind == EditorPick::kEntity) {
      const Fields f = FieldsOf(line);
      if (Starts(line, LineKind::kEntity)) {
        drop = FieldInt(f[3]) == idOrIndex;
      } else if (Starts(line, LineKind::kParticle)) {
        drop = FieldInt(f[8]) == idOrIndex;
        if (drop) particles.insert(FieldInt(f[7]));
      } else if (Starts(line, LineKind::kConstraint)) {
        // Particle ids are gathered as their lines go by, so a constraint is matched by particle
        // only if that particle's line came earlier in the text.
        drop = FieldInt(f[6]) == idOrIndex || particles.count(FieldInt(f[1])) != 0 ||
               particles.count(FieldInt(f[2])) != 0;
      } else if (Starts(line, LineKind::kLiquidBox)) {
        drop = FieldInt(f[3]) == idOrIndex;
      } else if (Starts(line, LineKind::kLight)) {
        drop = FieldInt(f[4]) == idOrIndex;
      } else if (Starts(line, LineKind::kMarker)) {
        drop = FieldInt(f[1]) == idOrIndex;
      }
    } else if (!inTriggers && listed != LineKind::kNone && Starts(line, listed)) {
      // The counter moves on each record of the kind: for index 2 the first gives 1 and stays, the
      // second gives 2 and goes, the third gives 3 and stays.
      drop = ++position == idOrIndex;
    }
    if (!drop) kept.push_back(line);
  }
  return JoinLines(kept);
}

std::vector<std::string> TriggerSectionLines(const std::string& text) {
  std::vector<std::string> section;
  bool inTriggers = false;
  for (const std::string& line : SplitLines(text)) {
    if (line == kTriggersHeader) {
      inTriggers = true;
    } else if (line == kCameraHeader) {
      inTriggers = false;
    } else if (inTriggers && !line.empty()) {
      section.push_back(line);
    }
  }
  return section;
}

std::string ReplaceTriggerSection(const std::string& text, const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool inTriggers = false;
  for (const std::string& line : SplitLines(text)) {
    // The skipping swallowed any blank line that stood before the camera header, so one is put
    // back.
    if (line == kCameraHeader && inTriggers) {
      inTriggers = false;
      out.push_back("");
    }
    if (inTriggers) continue;
    out.push_back(line);
    if (line == kTriggersHeader) {
      inTriggers = true;
      for (const std::string& entry : lines) {
        // Blank entries are dropped because the spacing is made here.
        if (entry.empty()) continue;
        if (entry == InfoOf(LineKind::kNewTrigger)->written) out.push_back("");
        out.push_back(entry);
      }
    }
  }
  return JoinLines(out);
}

}  // namespace tandem
