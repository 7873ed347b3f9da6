#include "script/trigger_evaluation.h"

#include <cctype>
#include <iterator>

#include "gameplay/camera.h"
#include "level/level_objects.h"
#include "level/region_inside.h"
#include "physics/world.h"
#include "platform/platform.h"
#include "script/actions.h"
#include "script/conditions.h"
#include "script/messages.h"
#include "script/script_context.h"
#include "script/script_state.h"

namespace tandem {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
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

void ScanRegions(const ScriptContext& ctx) {
  const World& world = ctx.world;
  std::vector<std::string>& queue = ctx.script.eventQueue;
  for (Region& region : ctx.level.regions) {
    region.count = 0;
    for (int k = 1; k <= world.entityCount; ++k) {
      const Entity& entity = world.entities[k];
      if (entity.m == 0.0f) continue;
      const bool now = RegionContainsCenter(region, entity);
      const bool before = RegionContainedPreviousCenter(region, entity);
      if (now) region.count = static_cast<int16_t>(region.count + 1);
      if (now && !before) QueueCrossing(queue, "entityentersregion", "Any", entity, region.id);
      if (before && !now) QueueCrossing(queue, "entityleavesregion", "any", entity, region.id);
    }
  }
}

// c of the dispatch rule: 1 for a trigger without conditions, else how many hold.
int16_t HoldingConditions(const ScriptContext& ctx, const Trigger& trigger) {
  if (CountConditions(trigger) == 0) return 1;
  ConditionState state{ctx.world, ctx.script.variables, ctx.board, ctx.effectState,
                       ctx.camera.mouseWorld};
  return EvaluateConditions(state, trigger);
}

// Runs the trigger's actions for every queued event that one of its event slots names.
ActionResult DispatchEvents(const ScriptContext& ctx, std::list<Trigger>::iterator running,
                            const std::vector<std::string>& loweredQueue) {
  for (const std::string& event : loweredQueue) {
    for (int i = 1; i <= kMaxTriggerEvents && !running->events[i].empty(); ++i) {
      if (Lower(running->events[i]) != event) continue;
      if (HoldingConditions(ctx, *running) > 0 && RunActions(ctx, running) == ActionResult::kStop) {
        return ActionResult::kStop;
      }
    }
  }
  return ActionResult::kContinue;
}

ActionResult Dispatch(const ScriptContext& ctx, std::list<Trigger>::iterator running,
                      const std::vector<std::string>& loweredQueue) {
  if (!running->events[1].empty()) return DispatchEvents(ctx, running, loweredQueue);
  const int16_t c = HoldingConditions(ctx, *running);
  const bool fires = (running->conditiontype == "and" && c == CountConditions(*running)) ||
                     (running->conditiontype == "or" && c > 0);
  return fires ? RunActions(ctx, running) : ActionResult::kContinue;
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

void EvaluateTriggers(const ScriptContext& ctx) {
  ctx.script.levelFrame += 1;
  std::vector<std::string> loweredQueue;
  loweredQueue.reserve(ctx.script.eventQueue.size());
  for (const std::string& event : ctx.script.eventQueue) loweredQueue.push_back(Lower(event));

  Triggers& triggers = ctx.triggers;
  for (auto it = triggers.list.begin(); it != triggers.list.end(); ++it) {
    triggers.current = it;
    if (Dispatch(ctx, it, loweredQueue) == ActionResult::kStop) break;
  }
  GenerateEvents(ctx);
}

void GenerateEvents(const ScriptContext& ctx) {
  ScriptState& script = ctx.script;
  script.eventQueue.clear();
  ScanRegions(ctx);
  QueueEvent(script.eventQueue, "keyboardreleased(" + Lower(ctx.platform.ReleasedKeysText()) + ")");
  if (ctx.script.levelFrame == 1) QueueEvent(script.eventQueue, "levelstart()");
  QueueEvent(script.eventQueue, "leveltime(" + std::to_string(ctx.script.levelFrame) + ")");
  for (Timer& timer : script.timers) {
    timer.ticks += 1;
    QueueEvent(script.eventQueue,
               "timer(" + std::to_string(timer.id) + "," + std::to_string(timer.ticks) + ")");
  }
}

}  // namespace tandem
