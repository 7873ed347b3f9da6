#pragma once

#include <string>
#include <vector>

namespace tandem {

// What a field of a trigger command names; the level checker tests each kind its own way.
enum class FieldUse {
  kText,          // any text
  kInt,           // a whole number
  kReal,          // a decimal number
  kEntityId,      // the id of an entity of the level
  kEntityOrType,  // an entity id, "any" or an entity type (region events)
  kEntityType,    // an entity type, exact case
  kTypeOrAll,     // an entity type or "all"
  kRegionId,      // the id of a region of the level
  kPortalId,      // the id of a portal of the level
  kPortalOrNone,  // a portal id or 0
  kTimerId,       // a timer that "createtimer" makes
  kNewTimer,      // the id of a timer being made
  kTriggerId,     // the id of a trigger of the level (0 for the first)
  kVariable,      // a variable that "newvar" makes
  kNewVariable,   // the name of a variable being made
  kBuffName,      // fire, water, shock, blink, dust or bubble
  kSwitch,        // 1 or 0
  kLevelFile,     // a level file in the level directory
};

struct WordField {
  const char* label;
  FieldUse use;
};

// What an action does to the records that triggers pile up.
enum class WordGrowth {
  kNone,
  kCreates,  // adds a timer, tip, message, window or variable each time it runs
  kEnds,     // removes the running trigger or loads a level, so it runs no more in this level
};

// One word of the trigger language with its fields. Fields past `required` may be left out.
struct TriggerWord {
  const char* name;  // lower case, as the game compares it
  std::vector<WordField> fields;
  size_t required;
  WordGrowth growth = WordGrowth::kNone;
};

enum class TriggerPart { kEvent, kCondition, kAction };

// The words the game knows for each part of a trigger, in the order the reference lists them:
// the tables the engine runs them from (EventWords, ConditionWords, ActionWords).
const std::vector<TriggerWord>& TriggerWords(TriggerPart part);

// The word of that lower-case name, or nullptr.
const TriggerWord* FindTriggerWord(TriggerPart part, const std::string& name);

// "event", "condition" or "action".
const char* TriggerPartName(TriggerPart part);

}  // namespace tandem
