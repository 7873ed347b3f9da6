/*
 * Names the kind of a level line by searching it for keywords from three tables in turn, the first
 * hit winning. A keyword may stand anywhere in the line, so the order of the tables and of their
 * entries settles every line that holds several.
 */
#include "level/line_kind.h"

#include <cctype>

namespace tandem {

namespace {

struct Keyword {
  const char* word;
  LineKind kind;
};

// The order decides: a trigger line holding "Light" is a Light line, a header holding "cam" a
// camera line.
constexpr Keyword kCapitalised[] = {
    {"Entity", LineKind::kEntity},         {"Particle", LineKind::kParticle},
    {"Constraint", LineKind::kConstraint}, {"HalfSpace", LineKind::kHalfSpace},
    {"WaterSpace", LineKind::kWaterSpace}, {"LiquidBox", LineKind::kLiquidBox},
    {"Region", LineKind::kRegion},         {"Light", LineKind::kLight},
};
// "triggerconditiontype" holds "condition" and so must stand before it, or such a line would be
// stored as a condition.
constexpr Keyword kLowerCase[] = {
    {"newtrigger", LineKind::kNewTrigger},
    {"triggerconditiontype", LineKind::kConditionType},
    {"event", LineKind::kEvent},
    {"condition", LineKind::kCondition},
    {"action", LineKind::kAction},
    {"loadtrigger", LineKind::kLoadTrigger},
    {"cam", LineKind::kCam},
};
// Tried last: a Marker line that also holds "cam" or "action" in any case has already been
// claimed.
constexpr Keyword kLate[] = {{"Marker", LineKind::kMarker}, {"Portal", LineKind::kPortal}};

}  // namespace

LineKind ClassifyLine(const std::string& line) {
  for (const Keyword& keyword : kCapitalised) {
    if (line.find(keyword.word) != std::string::npos) return keyword.kind;
  }
  std::string lower = line;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Keyword& keyword : kLowerCase) {
    if (lower.find(keyword.word) != std::string::npos) return keyword.kind;
  }
  for (const Keyword& keyword : kLate) {
    if (line.find(keyword.word) != std::string::npos) return keyword.kind;
  }
  return LineKind::kNone;
}

}  // namespace tandem
