#include "script/trigger_vocabulary.h"

namespace tandem {

namespace {

using U = FieldUse;

std::vector<TriggerWord> MakeEvents() {
  const WordField entity{"entity", U::kEntityOrType};
  const WordField region{"region", U::kRegionId};
  return {
      {"levelstart", {}, 0},
      {"leveltime", {{"frame", U::kInt}}, 1},
      {"keyboardreleased", {{"keys", U::kText}}, 0},
      {"timer", {{"timer", U::kTimerId}, {"ticks", U::kInt}}, 2},
      {"entityentersregion", {entity, region}, 2},
      {"entityleavesregion", {entity, region}, 2},
  };
}

std::vector<TriggerWord> MakeConditions() {
  const WordField entity{"entity", U::kEntityId};
  std::vector<WordField> rects;
  for (const char* label :
       {"minx1", "miny1", "maxx1", "maxy1", "minx2", "miny2", "maxx2", "maxy2"}) {
    rects.push_back({label, U::kInt});
  }
  return {
      {"varvalue", {{"variable", U::kVariable}, {"value", U::kText}}, 2},
      {"collision", {entity, entity}, 2},
      {"collisiontype", {{"type", U::kEntityType}, {"type", U::kEntityType}}, 2},
      {"rectsoverlap", rects, 8},
      {"entityhasbuff", {entity, {"buff", U::kBuffName}}, 2},
      {"entitydoesnthavebuff", {entity, {"buff", U::kBuffName}}, 2},
  };
}

std::vector<TriggerWord> MakeActions() {
  using G = WordGrowth;
  const WordField entity{"entity", U::kEntityId};
  const WordField region{"region", U::kRegionId};
  const WordField variable{"variable", U::kVariable};
  const std::vector<WordField> line = {{"text", U::kText},
                                       {"life", U::kInt},
                                       {"red", U::kInt},
                                       {"green", U::kInt},
                                       {"blue", U::kInt}};
  return {
      {"newvar", {{"variable", U::kNewVariable}, {"value", U::kText}}, 2, G::kCreates},
      {"setvar", {variable, {"value", U::kText}}, 2},
      {"incvar", {variable, {"amount", U::kInt}}, 2},
      {"entitysinregion", {variable, region, {"type", U::kTypeOrAll}}, 3},
      {"createtip", line, 5, G::kCreates},
      {"createcommandcallback", line, 5, G::kCreates},
      {"createinfowindow", {{"title", U::kText}}, 0, G::kCreates},
      {"setwindowtext", {{"text", U::kText}}, 0},
      {"loadworld", {{"file", U::kLevelFile}}, 1, G::kEnds},
      {"startnextworld", {}, 0, G::kEnds},
      {"restartlevel", {}, 0, G::kEnds},
      {"savemomentanlevel", {}, 0},
      {"createtimer", {{"timer", U::kNewTimer}}, 1, G::kCreates},
      {"resettimer", {{"timer", U::kTimerId}}, 1},
      {"deletetimer", {{"timer", U::kTimerId}}, 1},
      {"deletethistrigger", {}, 0, G::kEnds},
      {"deletetrigger", {{"trigger", U::kTriggerId}}, 1},
      {"setentitypositiontoregion", {entity, region}, 2},
      {"explode", {entity, {"strength", U::kInt}}, 2},
      {"boost", {entity, {"amount", U::kReal}}, 2},
      {"weather", {{"name", U::kText}}, 0},
      {"weatherbg", {{"red", U::kInt}, {"green", U::kInt}, {"blue", U::kInt}}, 3},
      {"disableshock", {{"switch", U::kSwitch}}, 1},
      {"disablegrab", {{"switch", U::kSwitch}}, 1},
      {"connectportal", {{"portal", U::kPortalId}, {"partner", U::kPortalOrNone}}, 2},
      {"addbuff", {entity, {"buff", U::kBuffName}, {"duration", U::kInt}}, 3},
  };
}

}  // namespace

const std::vector<TriggerWord>& TriggerWords(TriggerPart part) {
  static const std::vector<TriggerWord> kEvents = MakeEvents();
  static const std::vector<TriggerWord> kConditions = MakeConditions();
  static const std::vector<TriggerWord> kActions = MakeActions();
  switch (part) {
    case TriggerPart::kEvent:
      return kEvents;
    case TriggerPart::kCondition:
      return kConditions;
    case TriggerPart::kAction:
      break;
  }
  return kActions;
}

const TriggerWord* FindTriggerWord(TriggerPart part, const std::string& name) {
  for (const TriggerWord& word : TriggerWords(part)) {
    if (name == word.name) return &word;
  }
  return nullptr;
}

const std::vector<std::string>& BuffNames() {
  static const std::vector<std::string> kNames = {"fire",  "water", "shock",
                                                  "blink", "dust",  "bubble"};
  return kNames;
}

const std::vector<std::string>& WeatherNames() {
  static const std::vector<std::string> kNames = {"rain",      "storm",    "snow",
                                                  "snowstorm", "firerain", "bubble"};
  return kNames;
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
