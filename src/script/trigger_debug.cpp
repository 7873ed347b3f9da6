/*
 * Draws the script's variables, queued events and triggers as one indented text column. A single y
 * runs down through all three sections, and DrawSlots advances it by reference, so the order of
 * the calls sets the layout. Once a line would fall below kLowestLine the whole view ends, leaving
 * out the sections after it.
 */
#include "script/trigger_debug.h"

#include <array>

#include "level/trigger.h"
#include "platform/platform.h"
#include "script/variables.h"

namespace tandem {

namespace {

constexpr Color kVarsHeading{100, 0, 255};
constexpr Color kVariable{150, 100, 255};
constexpr Color kEventsHeading{150, 150, 255};
constexpr Color kSlotText{200, 200, 200};
constexpr Color kTriggersHeading{255, 150, 150};
constexpr Color kTriggerTitle{255, 0, 0};
constexpr Color kSlotHeading{190, 150, 255};
// No screen shows lines below this; the view stops there, however many triggers a level holds.
constexpr int kLowestLine = 8192;

// Each slot takes the next line; the first free slot's line is left for the next heading.
template <size_t N>
void DrawSlots(Platform& platform, const std::array<std::string, N>& slots, int x, int& y) {
  // Starts at 1 because slots are 1-based. With two slots filled and y at 100, they go one and two
  // line heights below, and y is left three below. Slots behind a gap are not shown.
  for (size_t i = 1; i < N; ++i) {
    y += kDebugLineHeight;
    if (slots[i].empty()) return;
    platform.DrawText(x, y, slots[i] + " (" + std::to_string(i) + ")", kSlotText, kBlack, false);
  }
}

}  // namespace

void DrawTriggerDebug(Platform& platform, const Variables& variables,
                      const std::vector<std::string>& eventQueue, const Triggers& triggers, int x,
                      int y) {
  platform.DrawText(x, y, "vars", kVarsHeading, kBlack, false);
  for (const Variable& v : variables.list) {
    y += kDebugLineHeight;
    // Tested after the step and before drawing, so a long list costs no draw calls past the limit.
    if (y > kLowestLine) return;
    platform.DrawText(x + 25, y, "var(" + v.name + ") = " + v.value, kVariable, kBlack, false);
  }
  y += 25;
  platform.DrawText(x, y, "events", kEventsHeading, kBlack, false);
  for (size_t k = 0; k < eventQueue.size(); ++k) {
    y += kDebugLineHeight;
    if (y > kLowestLine) return;
    platform.DrawText(x + 25, y, eventQueue[k] + " (" + std::to_string(k) + ")", kSlotText, kBlack,
                      false);
  }
  platform.DrawText(x, y + 25, "triggers", kTriggersHeading, kBlack, false);
  // The heading was drawn at y + 25 without moving y; 41 puts the first trigger's title 16 pixels
  // under it.
  y += 41;
  for (const Trigger& t : triggers.list) {
    // Tested once per trigger: one that starts above the limit is drawn whole, up to 50 slots,
    // even if it runs past.
    if (y > kLowestLine) return;
    platform.DrawText(x + 25, y, "trigger (" + std::to_string(t.id) + ")", kTriggerTitle, kBlack,
                      false);
    y += kDebugLineHeight;
    platform.DrawText(x + 50, y, "triggerevents", kSlotHeading, kBlack, false);
    DrawSlots(platform, t.events, x + 75, y);
    platform.DrawText(x + 50, y, "triggerconditions (" + t.conditiontype + ")", kSlotHeading,
                      kBlack, false);
    DrawSlots(platform, t.conditions, x + 75, y);
    platform.DrawText(x + 50, y, "triggeractions", kSlotHeading, kBlack, false);
    DrawSlots(platform, t.actions, x + 75, y);
  }
}

}  // namespace tandem
