/*
 * Finds values and triggers that would upset a level's physics or slow its frames, and words the
 * warnings for them. The functions keep no state and report nothing themselves: they return
 * messages, an empty result meaning no objection, and the caller ties those to a line. The number
 * checks work on a line's split fields, the growth check on a trigger's filled slots, and the cost
 * check on a fixed table of limits.
 */
#include "checker/level_cost_check.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "level/trigger.h"
#include "platform/plain_text.h"
#include "script/trigger_evaluation.h"
#include "script/trigger_vocabulary.h"

namespace tandem {

namespace {

// "nan", "inf", "infinity" with a sign or not, or a decimal number beyond a 32-bit float.
bool Unusable(const std::string& field) {
  // One sign is cut off first, so "-1e999" is tested as "1e999" and a single upper bound does for
  // both directions. Text that then starts with neither a digit nor a point, such as a colour
  // name, is not taken for a number and passes.
  std::string t = Lower(Trim(field));
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.erase(0, 1);
  if (t == "nan" || t == "inf" || t == "infinity") return true;
  if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.')) return false;
  // Parsed as a double to test a float's limit: 1e39 is finite here but above FLT_MAX, about
  // 3.4e38, while 1e999 overflows to infinity.
  const double value = std::strtod(t.c_str(), nullptr);
  return !std::isfinite(value) || value > FLT_MAX;
}

constexpr CostlyCount kCostlyCounts[] = {
    {LineKind::kHalfSpace, 64, "half-spaces",
     "every particle tests every half-space in each of the ten sub-steps"},
    {LineKind::kWaterSpace, 64, "water spaces", "every particle tests every water space"},
    {LineKind::kPortal, 64, "portals", "every particle tests every portal"},
    {LineKind::kRegion, 256, "regions", "every movable body is tested against every region"},
    {LineKind::kLight, 256, "lights", "every light is drawn with its shafts"},
    {LineKind::kNewTrigger, 1000, "triggers", "every trigger is tested in every frame"},
};

}  // namespace

std::vector<std::string> UnusableNumbers(const Fields& fields, int count) {
  std::vector<std::string> messages;
  // Fields count from 1, and the second bound keeps a large count inside the array.
  for (int k = 1; k <= count && k <= kMaxFields; ++k) {
    if (!Unusable(fields[k])) continue;
    messages.push_back("field " + std::to_string(k) + " (\"" + Trim(fields[k]) +
                       "\") is no usable number: the game reads it as 0");
  }
  return messages;
}

std::string StiffnessProblem(const Fields& fields) {
  const float stiffness = FieldReal(fields[3]);
  if (stiffness >= 0.0f && stiffness <= 1.0f) return "";
  return "the stiffness " + Trim(fields[3]) +
         " lies outside 0..1: the constraint throws its particles further each sub-step until "
         "their positions are no numbers and the level shows nothing";
}

// Learns from the events whether the trigger fires in every frame or hangs on a timer, and from
// the actions what it creates, then combines the two. An action that ends things clears the
// trigger wherever it stands in the list, since the return drops what was gathered before.
std::vector<std::string> GrowthProblems(const Trigger& trigger) {
  // Empty first slots alone are not enough: the condition type must be exactly "or".
  bool everyFrame = trigger.events[1].empty() && trigger.conditions[1].empty() &&
                    trigger.conditiontype == "or";
  bool onTimer = false;
  for (int i = 1; i <= kMaxTriggerEvents && !trigger.events[i].empty(); ++i) {
    const Command event = SplitCommand(trigger.events[i]);
    const std::string name = Lower(Trim(event.name));
    if (name == kKeyboardReleasedEvent && event.fields[1].empty()) everyFrame = true;
    if (name == kTimerEvent) onTimer = true;
  }
  std::vector<std::string> creators;
  bool createsTimers = false;
  for (int i = 1; i <= kMaxTriggerActions && !trigger.actions[i].empty(); ++i) {
    const std::string name = Lower(SplitCommand(trigger.actions[i]).name);
    const TriggerWord* word = FindTriggerWord(TriggerPart::kAction, name);
    if (word == nullptr) continue;
    if (word->growth == WordGrowth::kEnds) return {};
    // Deleting another trigger does not stop this one, so the id must match.
    if (name == "deletetrigger" && FieldInt(SplitCommand(trigger.actions[i]).fields[1]) == trigger.id) {
      return {};
    }
    if (word->growth != WordGrowth::kCreates) continue;
    if (name == "createtimer") createsTimers = true;
    bool named = false;
    // A name is listed once however often its action occurs.
    for (const std::string& seen : creators) named = named || seen == name;
    if (!named) creators.push_back(name);
  }
  std::vector<std::string> problems;
  if (everyFrame && !creators.empty()) {
    std::string list;
    for (const std::string& name : creators) list += (list.empty() ? "" : ", ") + name;
    problems.push_back("the trigger fires in every frame and creates something each time (" +
                       list + "): the game refuses more once its lists are full");
  }
  if (onTimer && createsTimers) {
    problems.push_back(
        "a timer's event creates timers: each new timer fires it again, so the timers can "
        "multiply until the game refuses more");
  }
  return problems;
}

const CostlyCount* CostlyCountOf(LineKind kind) {
  for (const CostlyCount& count : kCostlyCounts) {
    if (count.kind == kind) return &count;
  }
  return nullptr;
}

std::string CostlyCountMessage(const CostlyCount& count) {
  return "more than " + std::to_string(count.most) + " " + count.what + ": " + count.why +
         ", so frames slow down with each one more";
}

std::string WithoutByteOrderMark(const std::string& text) {
  // The size test guards the three reads. The casts matter where char is signed: the byte 0xEF
  // would then read as -17 and the comparison would fail.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    return text.substr(3);
  }
  return text;
}

}  // namespace tandem
