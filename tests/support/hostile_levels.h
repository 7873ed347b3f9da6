#pragma once

#include <optional>
#include <string>
#include <vector>

#include "script/script_limits.h"

namespace tandem::support {

// A level built to make the game grow or stall: triggers that create something every frame,
// timers that multiply, huge texts, thousands of triggers, a stiffness that breaks the numbers.
struct HostileLevel {
  std::string name;
  std::string text;                    // the level file, players and a floor included
  std::optional<LimitKind> reported;   // the limit the game must report (once)
  int frames = 0;                      // how long the table plays it
};

// The table of hostile levels that the tests play and the benchmark times.
std::vector<HostileLevel> HostileLevels();

}  // namespace tandem::support
