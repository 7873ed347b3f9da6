/*
 * Words the red line for each kind of limit, taking the numbers from the constants so that text
 * and cap can't drift apart.
 */
#include "script/script_limits.h"

namespace tandem {

std::string LimitText(LimitKind kind) {
  // Shared wording for the plain caps: kTips gives "too many tips: at most 64, the rest is
  // refused".
  const auto at = [](const char* what, size_t most) {
    return std::string("too many ") + what + ": at most " + std::to_string(most) +
           ", the rest is refused";
  };
  switch (kind) {
    case LimitKind::kTimers: return at("timers", kMaxTimers);
    case LimitKind::kTips: return at("tips", kMaxTips);
    case LimitKind::kMessages: return at("messages", kMaxMessages);
    case LimitKind::kVariables: return at("variables", kMaxVariables);
    case LimitKind::kWindows: return at("windows", kMaxWindows);
    case LimitKind::kQueuedEvents: return at("events in one frame", kMaxQueuedEvents);
    // Worded apart from the caps because work over the budget is put off, not refused.
    case LimitKind::kTriggerWork:
      return "too much trigger work in one frame: at most " + std::to_string(kMaxTriggerWork) +
             " conditions and actions, the rest waits";
    case LimitKind::kNonFiniteParticles:
      return "particles are no longer numbers: a constraint's stiffness or a value of the level "
             "is out of range";
    case LimitKind::kCount: break;
  }
  return "";
}

}  // namespace tandem
