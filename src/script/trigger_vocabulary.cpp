/*
 * Chooses the word table for a part of a trigger and looks words up in it; the tables themselves
 * come from the event, condition and action code.
 */
#include "script/trigger_vocabulary.h"

#include "script/actions.h"
#include "script/conditions.h"
#include "script/trigger_evaluation.h"

namespace tandem {

const std::vector<TriggerWord>& TriggerWords(TriggerPart part) {
  switch (part) {
    case TriggerPart::kEvent:
      return EventWords();
    case TriggerPart::kCondition:
      return ConditionWords();
    case TriggerPart::kAction:
      break;
  }
  return ActionWords();
}

const TriggerWord* FindTriggerWord(TriggerPart part, const std::string& name) {
  for (const TriggerWord& word : TriggerWords(part)) {
    // The comparison is case-sensitive, so the caller has to pass the name in lower case.
    if (name == word.name) return &word;
  }
  return nullptr;
}

const char* TriggerPartName(TriggerPart part) {
  switch (part) {
    case TriggerPart::kEvent:
      return "event";
    case TriggerPart::kCondition:
      return "condition";
    case TriggerPart::kAction:
      break;
  }
  return "action";
}

}  // namespace tandem
