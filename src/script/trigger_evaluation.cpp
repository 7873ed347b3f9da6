#include "script/trigger_evaluation.h"

#include <cctype>
#include <iterator>

#include "platform/platform.h"
#include "script/actions.h"
#include "script/conditions.h"
#include "shell/game.h"

namespace tandem {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool Inside(const Region& region, Vec2 point) {
  return region.minx <= point.x && point.x < region.maxx && region.miny <= point.y &&
         point.y < region.maxy;
}

// Where the entity's centre was one step ago: the mean of its particles' previous positions.
Vec2 PreviousCenter(const Entity& entity) {
  Vec2 sum;
  for (int k = 1; k <= entity.particleCount; ++k) sum += entity.P(k)->oldp;
  return sum / static_cast<double>(entity.particleCount);
}

void QueueCrossing(std::vector<std::string>& queue, const char* kind, const char* any,
                   const Entity& entity, int32_t regionId) {
  std::string region = ",";
  region += std::to_string(regionId);
  region += ")";
  const std::string open = std::string(kind) + "(";
  QueueEvent(queue, open + std::to_string(entity.id) + region);
  QueueEvent(queue, open + any + region);
  QueueEvent(queue, open + entity.type + region);
}

void ScanRegions(Game& game) {
  const World& world = game.world;
  std::vector<std::string>& queue = game.script.eventQueue;
  for (Region& region : game.level.regions) {
    region.count = 0;
    for (int k = 1; k <= world.entityCount; ++k) {
      const Entity& entity = world.entities[k];
      if (entity.m == 0.0f) continue;
      const bool now = Inside(region, entity.center);
      const bool before = Inside(region, PreviousCenter(entity));
      if (now) region.count = static_cast<int16_t>(region.count + 1);
      if (now && !before) QueueCrossing(queue, "entityentersregion", "Any", entity, region.id);
      if (before && !now) QueueCrossing(queue, "entityleavesregion", "any", entity, region.id);
    }
  }
}

// c of the dispatch rule: 1 for a trigger without conditions, else how many hold.
int16_t HoldingConditions(Game& game, const Trigger& trigger) {
  if (CountConditions(trigger) == 0) return 1;
  ConditionState state{game.world, game.script.variables, game.board, game.effectState,
                       game.camera.mouseWorld};
  return EvaluateConditions(state, trigger);
}

// Runs the trigger's actions for every queued event that one of its event slots names.
ActionResult DispatchEvents(Game& game, std::list<Trigger>::iterator running,
                            const std::vector<std::string>& loweredQueue) {
  for (const std::string& event : loweredQueue) {
    for (int i = 1; i <= kMaxTriggerEvents && !running->events[i].empty(); ++i) {
      if (Lower(running->events[i]) != event) continue;
      if (HoldingConditions(game, *running) > 0 &&
          RunActions(game, running) == ActionResult::kStop) {
        return ActionResult::kStop;
      }
    }
  }
  return ActionResult::kContinue;
}

ActionResult Dispatch(Game& game, std::list<Trigger>::iterator running,
                      const std::vector<std::string>& loweredQueue) {
  if (!running->events[1].empty()) return DispatchEvents(game, running, loweredQueue);
  const int16_t c = HoldingConditions(game, *running);
  const bool fires = (running->conditiontype == "and" && c == CountConditions(*running)) ||
                     (running->conditiontype == "or" && c > 0);
  return fires ? RunActions(game, running) : ActionResult::kContinue;
}

}  // namespace

void QueueEvent(std::vector<std::string>& eventQueue, const std::string& text) {
  eventQueue.push_back(text);
}

int16_t CountConditions(const Trigger& trigger) {
  int16_t count = 0;
  while (count < kMaxTriggerConditions && !trigger.conditions[count + 1].empty()) ++count;
  return count;
}

void EvaluateTriggers(Game& game) {
  game.shell.levelFrame += 1;
  std::vector<std::string> loweredQueue;
  loweredQueue.reserve(game.script.eventQueue.size());
  for (const std::string& event : game.script.eventQueue) loweredQueue.push_back(Lower(event));

  Triggers& triggers = game.triggers;
  for (auto it = triggers.list.begin(); it != triggers.list.end(); ++it) {
    triggers.current = it;
    if (Dispatch(game, it, loweredQueue) == ActionResult::kStop) break;
  }
  GenerateEvents(game);
}

void GenerateEvents(Game& game) {
  ScriptState& script = game.script;
  script.eventQueue.clear();
  ScanRegions(game);
  QueueEvent(script.eventQueue,
             "keyboardreleased(" + Lower(game.platform.ReleasedKeysText()) + ")");
  if (game.shell.levelFrame == 1) QueueEvent(script.eventQueue, "levelstart()");
  QueueEvent(script.eventQueue, "leveltime(" + std::to_string(game.shell.levelFrame) + ")");
  for (Timer& timer : script.timers) {
    timer.ticks += 1;
    QueueEvent(script.eventQueue,
               "timer(" + std::to_string(timer.id) + "," + std::to_string(timer.ticks) + ")");
  }
}

}  // namespace tandem
