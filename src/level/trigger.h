#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <list>
#include <string>

#include "level/line_observer.h"

namespace tandem {

class FileSystem;

inline constexpr int kMaxTriggerEvents = 10;
inline constexpr int kMaxTriggerConditions = 10;
inline constexpr int kMaxTriggerActions = 30;
// A trigger text is cut at this many bytes when it is stored, so that no frame splits, substitutes
// and compares longer ones.
inline constexpr size_t kMaxTriggerText = 1024;
// Trigger ids are 16-bit and unique within a level, so a level holds at most this many triggers.
inline constexpr int kMaxTriggers = INT16_MAX;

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
  Triggers() = default;
  // A copy's current trigger is the one at the same position of its own list.
  Triggers(const Triggers& other) { *this = other; }
  Triggers& operator=(const Triggers& other) {
    if (this == &other) return *this;
    list = other.list;
    current = std::next(
        list.begin(),
        std::distance(other.list.cbegin(), std::list<Trigger>::const_iterator(other.current)));
    triggerCount = other.triggerCount;
    return *this;
  }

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

// Appends an empty trigger after the current one and makes it current; its id is triggerCount.
// Refused (and no trigger is current afterwards) once the level holds kMaxTriggers triggers.
void NewTrigger(Triggers& triggers);
// Store text, cut at kMaxTriggerText, in the first free slot of the current trigger; dropped when
// the slots are full, when no trigger is current or when text is "".
void AddEvent(Triggers& triggers, const std::string& text);
void AddCondition(Triggers& triggers, const std::string& text);
void AddAction(Triggers& triggers, const std::string& text);
// Sets the current trigger's conditiontype, unchanged ("and", "or" or anything else).
void SetConditionType(Triggers& triggers, const std::string& text);

// The trigger text of an Event, Condition or Action line: from after the first "(" up to and
// including the first ")"; "" when the line has no ")" at or after that start.
std::string CutTriggerText(const std::string& line);

// Reads NewTrigger, triggerconditiontype, Event, Condition and Action lines from a trigger file
// (a game path relative to the working directory). The file counts against budget, the bytes the
// level load may still read; false when it cannot be opened or does not fit the budget. observe,
// when given, is told about every line after it ran.
bool LoadTriggerFile(const FileSystem& files, Triggers& triggers, const std::string& path,
                     uintmax_t& budget, const LineObserver* observe = nullptr);

}  // namespace tandem
