#pragma once

#include <string>
#include <vector>

namespace tandem {

class Platform;
struct Triggers;
struct Variables;

inline constexpr int kDebugLineHeight = 16;

// The F1 view: the variables, the event queue and every trigger with its slots, as opaque text
// on black starting at (x, y) and ending below the lowest line any screen shows.
void DrawTriggerDebug(Platform& platform, const Variables& variables,
                      const std::vector<std::string>& eventQueue, const Triggers& triggers, int x,
                      int y);

}  // namespace tandem
