#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <string>

namespace tandem {

inline constexpr int kMaxTriggerEvents = 10;
inline constexpr int kMaxTriggerConditions = 10;
inline constexpr int kMaxTriggerActions = 30;

// A rule: when one of its events happens and its conditions hold, its actions run.
// Slots are 1-based; "" marks a free slot.
struct Trigger {
  std::array<std::string, kMaxTriggerEvents + 1> events;
  std::array<std::string, kMaxTriggerConditions + 1> conditions;
  std::string conditiontype = "or";
  std::array<std::string, kMaxTriggerActions + 1> actions;
  int16_t id = 0;
};

// The level's triggers in creation order, with the list's current element.
struct Triggers {
  std::list<Trigger> list;
  std::list<Trigger>::iterator current = list.end();
  int16_t triggerCount = 0;

  bool HasCurrent() const { return current != list.end(); }
  void Clear() {
    list.clear();
    current = list.end();
    triggerCount = 0;
  }
};

}  // namespace tandem
