#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "script/trigger_vocabulary.h"

namespace tandem {

struct LevelObjects;
struct World;

enum class Severity { kWarning, kError };

struct TextFinding {
  Severity severity;
  std::string message;
};

// What a loaded level offers its trigger texts to refer to.
struct TriggerFacts {
  const World& world;
  const LevelObjects& level;
  int triggerCount = 0;             // trigger ids run from 0 to triggerCount - 1
  std::set<std::string> variables;  // names a "newvar" action makes
  std::set<int32_t> timers;         // ids a "createtimer" action makes
  std::function<bool(const std::string&)> levelFileExists;  // for "loadworld"
};

// Adds the variable or timer an action text makes ("newvar", "createtimer") to facts.
void NoteMadeNames(const std::string& actionText, TriggerFacts& facts);

// Judges one trigger text as the game will read it: the word, the number of fields and what each
// field names. The ids of the regions it names are added to usedRegions.
std::vector<TextFinding> CheckTriggerText(TriggerPart part, const std::string& text,
                                          const TriggerFacts& facts,
                                          std::set<int32_t>& usedRegions);

}  // namespace tandem
