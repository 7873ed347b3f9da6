#pragma once

#include <string>

namespace tandem {

// What a line of a level file is, decided by the keyword it holds.
enum class LineKind {
  kNone,
  kEntity,
  kParticle,
  kConstraint,
  kHalfSpace,
  kWaterSpace,
  kLiquidBox,
  kRegion,
  kLight,
  kNewTrigger,
  kConditionType,
  kEvent,
  kCondition,
  kAction,
  kLoadTrigger,
  kCam,
  kMarker,
  kPortal,
};

// The first test that succeeds decides: "Entity" ... "Light" anywhere with exactly that case, then
// "newtrigger" ... "cam" in any case, then "Marker" and "Portal"; kNone for any other line.
LineKind ClassifyLine(const std::string& line);

}  // namespace tandem
