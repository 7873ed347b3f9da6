/*
 * Checks the text of one event, condition or action against the vocabulary and the loaded level,
 * and returns what it finds as a list of warnings and errors. CheckTriggerText settles the form
 * first: a bracket, a known word, the number of fields. It then hands each field to a FieldJudge,
 * which looks up what the field names in the World, the level and the TriggerFacts. NoteMadeNames
 * fills the variables and timers of those facts, so it has to run over the level's actions before
 * texts are judged, or names that are made will be reported as missing.
 */
#include "checker/trigger_text_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "checker/check_text.h"
#include "level/level_objects.h"
#include "level/split_command.h"
#include "physics/world.h"
#include "platform/file_system.h"
#include "platform/plain_text.h"
#include "script/actions.h"
#include "script/trigger_evaluation.h"

namespace tandem {

namespace {

// The text is lowered first, so "VAR[" and "Var[" count as references too.
bool HasVarReference(const std::string& text) {
  return Lower(text).find("var[") != std::string::npos;
}

// strtod leaves end at the first character it cannot use, so "1.5" passes and "1.5x" fails. The
// empty text needs its own test: strtod would consume nothing, and end would still equal the
// text's end.
bool IsDecimalNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// The number of fields written between the "(" and the first ")": 0 for "()".
size_t GivenFieldCount(const std::string& text) {
  // The text must hold a "(", which CheckTriggerText makes sure of before it calls this.
  const size_t open = text.find('(');
  const size_t close = text.find(')', open);
  // For "abc(5,2)" open is 3 and close is 7, so 3 characters are taken: "5,2", whose one comma
  // gives two fields. Without a ")" the rest of the text counts as the inside.
  const std::string inner =
      text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  if (inner.empty()) return 0;
  return static_cast<size_t>(std::count(inner.begin(), inner.end(), ',')) + 1;
}

// Joins the labels with commas for the message about a wrong number of fields.
std::string FieldList(const TriggerWord& word) {
  std::string list;
  for (const WordField& field : word.fields) {
    if (!list.empty()) list += ",";
    list += field.label;
  }
  return list;
}

// Returns the first match in slot order, or nullptr. Slot 0 is searched as well, while
// EntitiesOfType starts at slot 1.
const Entity* EntityWithId(const World& world, int32_t id) {
  for (int k = 0; k <= world.entityCount; ++k) {
    if (world.entities[k].id == id) return &world.entities[k];
  }
  return nullptr;
}

// Whether an entity of that type exists, and whether one of them can move.
struct TypeMatch {
  bool any = false;
  bool movable = false;
};

// With ignoreCase both sides are lowered before they are compared. The scan goes on after the
// first match because a later entity of the type may be the one with mass.
TypeMatch EntitiesOfType(const World& world, const std::string& type, bool ignoreCase) {
  TypeMatch match;
  const std::string wanted = ignoreCase ? Lower(type) : type;
  for (int k = 1; k <= world.entityCount; ++k) {
    const Entity& e = world.entities[k];
    if ((ignoreCase ? Lower(e.type) : e.type) != wanted) continue;
    match.any = true;
    if (e.m != 0.0f) match.movable = true;
  }
  return match;
}

bool RegionExists(const LevelObjects& level, int32_t id) {
  return std::any_of(level.regions.begin(), level.regions.end(),
                     [id](const Region& r) { return r.id == id; });
}

bool PortalExists(const World& world, int32_t id) {
  return std::any_of(world.portals.begin(), world.portals.end(),
                     [id](const Portal& p) { return p.id == id; });
}

// Judges one field; part decides how strictly numbers are read (events compare text).
class FieldJudge {
 public:
  // The facts, the region set and the findings are held by reference, so they have to outlive the
  // judge. CheckTriggerText keeps it as a local for that reason.
  FieldJudge(TriggerPart part, const TriggerFacts& facts, std::set<int32_t>& usedRegions,
             std::vector<TextFinding>& findings)
      : part_(part), facts_(facts), usedRegions_(usedRegions), findings_(findings) {}

  void Judge(const WordField& field, const std::string& value) {
    // Actions replace var[...] when they run; what it gives is not known before.
    if (part_ == TriggerPart::kAction && HasVarReference(value)) return;
    const std::string label = Quote(field.label);
    switch (field.use) {
      case FieldUse::kText:
      case FieldUse::kNewVariable:
        break;
      case FieldUse::kInt:
      case FieldUse::kNewTimer:
        Number(label, value);
        break;
      case FieldUse::kReal:
        if (!IsDecimalNumber(value)) {
          Warn(label + " " + Quote(value) + " is not a number; it reads as " +
               std::to_string(FieldReal(value)));
        }
        break;
      case FieldUse::kEntityId:
        // Number comes first in these conditions: if it fails it has already reported the field,
        // and the lookup is skipped, so one bad number does not give two findings.
        if (Number(label, value) && EntityWithId(facts_.world, FieldInt(value)) == nullptr) {
          Error("entity " + value + " does not exist");
        }
        break;
      case FieldUse::kEntityOrType:
        EntityOrType(value);
        break;
      case FieldUse::kEntityType:
        // The false asks for a comparison with case, unlike EntityOrType, which ignores case.
        if (!EntitiesOfType(facts_.world, value, false).any) {
          Warn("no entity has the type " + Quote(value) + " (types are compared with case)");
        }
        break;
      case FieldUse::kTypeOrAll:
        if (Lower(value) != "all" && !EntitiesOfType(facts_.world, value, false).any) {
          Warn("no entity has the type " + Quote(value) + " (types are compared with case)");
        }
        break;
      case FieldUse::kRegionId:
        if (!Number(label, value)) break;
        // Noted before the lookup, so usedRegions may also hold ids of regions that do not exist.
        usedRegions_.insert(FieldInt(value));
        if (!RegionExists(facts_.level, FieldInt(value)))
          Error("region " + value + " does not exist");
        break;
      case FieldUse::kPortalOrNone:
        // 0 stands for no portal here, so it passes without a lookup; kPortalId below makes no
        // such exception.
        if (Number(label, value) && FieldInt(value) != 0 &&
            !PortalExists(facts_.world, FieldInt(value))) {
          Error("portal " + value + " does not exist");
        }
        break;
      case FieldUse::kPortalId:
        if (Number(label, value) && !PortalExists(facts_.world, FieldInt(value))) {
          Error("portal " + value + " does not exist");
        }
        break;
      case FieldUse::kTimerId:
        // The timers are those NoteMadeNames collected from the actions. Whether the creating
        // action ever runs is not judged.
        if (Number(label, value) && facts_.timers.count(FieldInt(value)) == 0) {
          Warn("no createtimer(" + value + ") in this level: timer " + value + " never runs");
        }
        break;
      case FieldUse::kTriggerId:
        if (Number(label, value) &&
            (FieldInt(value) < 0 || FieldInt(value) >= facts_.triggerCount)) {
          Warn("no trigger has the id " + value + " (this level's triggers are 0 to " +
               std::to_string(facts_.triggerCount - 1) + ")");
        }
        break;
      case FieldUse::kVariable:
        if (facts_.variables.count(value) == 0) {
          Warn("no newvar makes the variable " + Quote(value) + " (names are compared with case)");
        }
        break;
      case FieldUse::kBuffName:
        Buff(value);
        break;
      case FieldUse::kSwitch:
        if (Number(label, value) && FieldInt(value) != 0 && FieldInt(value) != 1) {
          Error(label + " has to be 1 or 0, not " + Quote(value));
        }
        break;
      case FieldUse::kLevelFile:
        // The path is tested for leaving the folder before levelFileExists is asked. That function
        // may be unset, and calling an empty std::function throws, hence the test of it in the
        // second branch.
        if (!FileSystem::Inside(std::string("levels\\") + value)) {
          Warn("the level file " + Quote(value) +
               " leaves the game's folder: the game takes it for missing");
        } else if (facts_.levelFileExists && !facts_.levelFileExists(value)) {
          Warn("the level file " + Quote(value) + " is not in the level directory");
        }
        break;
    }
  }

 private:
  // A whole number field; events must write it as the game queues it.
  bool Number(const std::string& label, const std::string& value) {
    // For events the number must also survive being read and written again. std::to_string never
    // writes a leading zero, so "05" is refused in an event although a condition or action may use
    // it.
    if (IsWholeNumber(value) &&
        (part_ != TriggerPart::kEvent || std::to_string(FieldInt(value)) == value)) {
      return true;
    }
    if (part_ == TriggerPart::kEvent) {
      Error(label + " " + Quote(value) + " never matches: the game writes this number as " +
            std::to_string(FieldInt(value)));
    } else {
      Warn(label + " " + Quote(value) + " is not a whole number; it reads as " +
           std::to_string(FieldInt(value)));
    }
    return false;
  }

  // Tries the meanings in order: "any", then an id, then a type. A value that is a whole number is
  // therefore never looked up as a type.
  void EntityOrType(const std::string& value) {
    if (Lower(value) == "any") return;
    if (IsWholeNumber(value)) {
      // The value is already known to be whole, so this can only fail for an event whose number is
      // written in another form than the game's.
      if (!Number("\"entity\"", value)) return;
      const Entity* entity = EntityWithId(facts_.world, FieldInt(value));
      if (entity == nullptr) {
        Error("entity " + value + " does not exist");
      } else if (entity->m == 0.0f) {
        Warn("entity " + value + " is static (mass 0): it never enters or leaves a region");
      }
      return;
    }
    // One movable entity of the type is enough to avoid the warning, since that one can cross a
    // region's border.
    const TypeMatch match = EntitiesOfType(facts_.world, value, true);
    if (!match.any) {
      Error("no entity has the type " + Quote(value));
    } else if (!match.movable) {
      Warn("every entity of the type " + Quote(value) +
           " is static (mass 0): none enters or leaves a region");
    }
  }

  void Buff(const std::string& value) {
    const auto& names = BuffNames();
    if (std::find(names.begin(), names.end(), value) != names.end()) return;
    std::string known;
    for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
    Error("unknown buff " + Quote(value) + " (the buffs are " + known + ", exact case)");
  }

  void Warn(std::string message) { findings_.push_back({Severity::kWarning, std::move(message)}); }
  void Error(std::string message) { findings_.push_back({Severity::kError, std::move(message)}); }

  TriggerPart part_;
  const TriggerFacts& facts_;
  std::set<int32_t>& usedRegions_;
  std::vector<TextFinding>& findings_;
};

}  // namespace

// The name or id is the first field, at index 1 of command.fields. Both facts are sets, so several
// actions that make the same name do no harm, and other actions leave facts as they were.
void NoteMadeNames(const std::string& actionText, TriggerFacts& facts) {
  const Command command = SplitCommand(actionText);
  const std::string name = Lower(command.name);
  if (name == "newvar") facts.variables.insert(command.fields[1]);
  if (name == "createtimer") facts.timers.insert(FieldInt(command.fields[1]));
}

// A missing "(" or an unknown word ends the check at once, as there are no known fields to judge.
// The later findings add up, so one text can give several.
std::vector<TextFinding> CheckTriggerText(TriggerPart part, const std::string& text,
                                          const TriggerFacts& facts,
                                          std::set<int32_t>& usedRegions) {
  std::vector<TextFinding> findings;
  const std::string partName = TriggerPartName(part);
  if (text.find('(') == std::string::npos) {
    std::string bare = text;
    // A lone ")" at the end is dropped so that the advice reads well: "abc)" leads to "write
    // abc()".
    if (!bare.empty() && bare.back() == ')') bare.pop_back();
    findings.push_back({Severity::kError, "the " + partName + " " + Quote(bare) +
                                              " has no \"(\", so the game ignores it; write " +
                                              bare + "()"});
    return findings;
  }
  const Command command = SplitCommand(text);
  const std::string name = Lower(command.name);
  const TriggerWord* word = FindTriggerWord(part, name);
  if (word == nullptr) {
    std::string message = "unknown " + partName + " " + Quote(command.name);
    message += part == TriggerPart::kEvent
                   ? ": the game never queues it, so the trigger never fires on it"
                   : ": the game shows \"unknown " + partName + " : " + name + "\"";
    findings.push_back({Severity::kError, message});
    return findings;
  }
  if (part == TriggerPart::kEvent && text.find_first_of(" \t") != std::string::npos) {
    findings.push_back(
        {Severity::kError, "the game queues events without blanks, so this one never matches"});
  }
  if (part == TriggerPart::kCondition && HasVarReference(text)) {
    findings.push_back({Severity::kWarning,
                        "conditions do not replace var[...]; the text is compared as written"});
  }
  const size_t given = GivenFieldCount(text);
  const size_t most = word->fields.size();
  if (given < word->required || given > most) {
    // With 1 field required and 2 possible this gives "1 or 2"; when both numbers are equal it
    // gives just the one.
    std::string takes = word->required == most
                            ? std::to_string(most)
                            : std::to_string(word->required) + " or " + std::to_string(most);
    std::string message = name + " takes " + takes + (most == 1 ? " field" : " fields");
    if (most > 0) message += " (" + FieldList(*word) + ")";
    message += "; this one has " + std::to_string(given);
    if (given > most && most > 0) message += " (a \",\" inside a text splits it)";
    findings.push_back({Severity::kError, message});
  }
  FieldJudge judge(part, facts, usedRegions, findings);
  // Fields are judged even when their number is wrong: with 3 given and 2 possible, the first 2
  // are still checked. The word's fields count from 0 and the command's from 1, hence k + 1, and
  // the bound by kMaxFields keeps that index at kMaxFields or below.
  for (size_t k = 0; k < std::min(given, most) && k < static_cast<size_t>(kMaxFields); ++k) {
    judge.Judge(word->fields[k], command.fields[k + 1]);
  }
  // Index 2 is the event's second field, the tick. A tick that is not a whole number is left out
  // here, as the judge has dealt with it.
  if (name == kTimerEvent && given == 2 && IsWholeNumber(command.fields[2]) &&
      FieldInt(command.fields[2]) < 1) {
    findings.push_back({Severity::kWarning, "a timer's ticks start at 1, so this never happens"});
  }
  return findings;
}

}  // namespace tandem
