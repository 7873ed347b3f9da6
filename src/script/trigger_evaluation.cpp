/*
 * Runs the level's triggers once per frame against a queue of event texts. EvaluateTriggers counts
 * the texts left by the previous call, walks the trigger list through Dispatch, then has
 * GenerateEvents empty the queue and fill it again, so a trigger reacts one evaluation after the
 * thing that caused it. Events and trigger slots are matched as whole lower-case strings, so the
 * commas and parentheses built here are part of the trigger language. The queue, the frame counter
 * and the work budget live in the script state that these steps share.
 */
#include "script/trigger_evaluation.h"

#include <cctype>
#include <iterator>
#include <unordered_map>

#include "gameplay/camera.h"
#include "level/level_objects.h"
#include "level/region_inside.h"
#include "physics/world.h"
#include "platform/plain_text.h"
#include "platform/platform.h"
#include "script/actions.h"
#include "script/conditions.h"
#include "script/messages.h"
#include "script/script_context.h"
#include "script/script_limits.h"
#include "script/script_state.h"

namespace tandem {

namespace {

// One crossing becomes three texts, so that a slot can name the entity by id, by "any" or by type.
// Entity 7 of type crate entering region 3 queues entityentersregion(7,3),
// entityentersregion(Any,3) and entityentersregion(crate,3).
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
  // Each movable entity's centre now and one step earlier, worked out once for all regions.
  struct Mover {
    const Entity* entity;
    Vec2 before;
    bool hasCenter;
  };
  std::vector<Mover> movers;
  movers.reserve(static_cast<size_t>(world.entityCount));
  for (int k = 1; k <= world.entityCount; ++k) {
    const Entity& entity = world.entities[k];
    // An entity with m of 0 takes no part: it is neither counted in a region nor able to raise a
    // crossing.
    if (entity.m == 0.0f) continue;
    Mover mover{&entity, {}, false};
    // Without a previous centre both tests below come out false, so the entity is not counted and
    // queues nothing.
    mover.hasCenter = PreviousCenter(entity, mover.before);
    movers.push_back(mover);
  }
  for (Region& region : ctx.level.regions) {
    region.count = 0;
    for (const Mover& mover : movers) {
      const bool now = mover.hasCenter && RegionContains(region, mover.entity->center);
      const bool before = mover.hasCenter && RegionContains(region, mover.before);
      // The count goes up even when the queue is full and the crossing texts are dropped.
      if (now) region.count = static_cast<int16_t>(region.count + 1);
      if (now && !before) {
        QueueCrossing(queue, kEntersRegionEvent, "Any", *mover.entity, region.id);
      }
      if (before && !now) {
        QueueCrossing(queue, kLeavesRegionEvent, "any", *mover.entity, region.id);
      }
    }
  }
}

// How often each event text, in lower case, is queued.
using EventCounts = std::unordered_map<std::string, int32_t>;

// c of the dispatch rule: 1 for a trigger without conditions, else how many hold. Each condition
// tested takes one unit of the evaluation's trigger work; -1 when none is left.
int16_t HoldingConditions(const ScriptContext& ctx, const Trigger& trigger) {
  const int16_t conditions = CountConditions(trigger);
  if (conditions == 0) return 1;
  // The whole price is paid before the first test, so a trigger with 3 conditions is either tested
  // completely or not at all.
  if (!SpendTriggerWork(ctx, conditions)) return -1;
  ConditionState state{ctx.world, ctx.script.variables, ctx.board, ctx.effectState,
                       ctx.camera.mouseWorld, &ctx.script.touches, &ctx.script.triggerWorkLeft};
  return EvaluateConditions(state, trigger);
}

// Runs the trigger's actions once for every queued event that one of its event slots names. Every
// run is the same test of the same conditions and the same actions, so the queue is counted
// instead of walked: the work grows with the trigger's slots, not with the queue.
ActionResult DispatchEvents(const ScriptContext& ctx, std::list<Trigger>::iterator running,
                            const EventCounts& counts) {
  int64_t runs = 0;
  // Slots start at 1 and are filled from the front; the first empty one ends the list.
  for (int i = 1; i <= kMaxTriggerEvents && !running->events[i].empty(); ++i) {
    if (auto found = counts.find(Lower(running->events[i])); found != counts.end()) {
      // Two slots that name the same event each add its count, so an event queued twice gives four
      // runs.
      runs += found->second;
    }
  }
  for (int64_t run = 0; run < runs; ++run) {
    // The conditions are tested again before each run, because the actions of the run before may
    // have changed what they look at.
    const int16_t c = HoldingConditions(ctx, *running);
    if (c < 0) return ActionResult::kStop;
    if (c > 0 && RunActions(ctx, running) == ActionResult::kStop) return ActionResult::kStop;
  }
  return ActionResult::kContinue;
}

ActionResult Dispatch(const ScriptContext& ctx, std::list<Trigger>::iterator running,
                      const EventCounts& counts) {
  // The first event slot decides the kind of trigger: with an event there it runs per matching
  // event, without one it is tested once per evaluation.
  if (!running->events[1].empty()) return DispatchEvents(ctx, running, counts);
  const int16_t c = HoldingConditions(ctx, *running);
  if (c < 0) return ActionResult::kStop;
  // With 2 of 3 conditions holding, "and" compares 2 with 3 and stays quiet while "or" fires.
  // Without conditions c is 1 but the count is 0, so only "or" fires, in each evaluation.
  const bool fires = (running->conditiontype == "and" && c == CountConditions(*running)) ||
                     (running->conditiontype == "or" && c > 0);
  return fires ? RunActions(ctx, running) : ActionResult::kContinue;
}

}  // namespace

const std::vector<TriggerWord>& EventWords() {
  using U = FieldUse;
  const WordField entity{"entity", U::kEntityOrType};
  const WordField region{"region", U::kRegionId};
  // Built on the first call and kept, so pointers to its words that FindTriggerWord hands out stay
  // valid.
  static const std::vector<TriggerWord> kWords = {
      {kLevelStartEvent, {}, 0},
      {kLevelTimeEvent, {{"frame", U::kInt}}, 1},
      {kKeyboardReleasedEvent, {{"keys", U::kText}}, 0},
      {kTimerEvent, {{"timer", U::kTimerId}, {"ticks", U::kInt}}, 2},
      {kEntersRegionEvent, {entity, region}, 2},
      {kLeavesRegionEvent, {entity, region}, 2},
  };
  return kWords;
}

bool QueueEvent(std::vector<std::string>& eventQueue, const std::string& text) {
  if (eventQueue.size() >= kMaxQueuedEvents) return false;
  eventQueue.push_back(text);
  return true;
}

// Counts up to the first gap: with slots 1, 2 and 4 filled the result is 2.
int16_t CountConditions(const Trigger& trigger) {
  int16_t count = 0;
  while (count < kMaxTriggerConditions && !trigger.conditions[count + 1].empty()) ++count;
  return count;
}

void EvaluateTriggers(const ScriptContext& ctx) {
  ctx.script.levelFrame += 1;
  ctx.script.triggerWorkLeft = kMaxTriggerWork;
  ctx.script.touches.built = false;
  EventCounts counts;
  // Counted before the walk, so what the triggers react to stays fixed while their actions run.
  for (const std::string& event : ctx.script.eventQueue) counts[Lower(event)] += 1;

  Triggers& triggers = ctx.triggers;
  for (auto it = triggers.list.begin(); it != triggers.list.end(); ++it) {
    triggers.current = it;
    // After kStop the iterator may point at a removed trigger, so the loop must end before it is
    // advanced.
    if (Dispatch(ctx, it, counts) == ActionResult::kStop) break;
  }
  GenerateEvents(ctx);
}

void GenerateEvents(const ScriptContext& ctx) {
  ScriptState& script = ctx.script;
  script.eventQueue.clear();
  ScanRegions(ctx);
  // In an online game the local keyboard is left out; the event is still queued, as
  // keyboardreleased().
  const std::string keys = ctx.online ? std::string() : Lower(ctx.platform.ReleasedKeysText());
  QueueEvent(script.eventQueue, std::string(kKeyboardReleasedEvent) + "(" + keys + ")");
  // EvaluateTriggers has already raised levelFrame, so 1 means the first evaluation, and triggers
  // meet levelstart() in the second.
  if (ctx.script.levelFrame == 1) {
    QueueEvent(script.eventQueue, std::string(kLevelStartEvent) + "()");
  }
  QueueEvent(script.eventQueue, std::string(kLevelTimeEvent) + "(" +
                                    std::to_string(ctx.script.levelFrame) + ")");
  for (Timer& timer : script.timers) {
    // The tick comes before the text, so a timer at 0 first reports 1.
    timer.ticks += 1;
    QueueEvent(script.eventQueue, std::string(kTimerEvent) + "(" + std::to_string(timer.id) +
                                      "," + std::to_string(timer.ticks) + ")");
  }
  if (script.eventQueue.size() >= kMaxQueuedEvents) ReportLimit(ctx.board, LimitKind::kQueuedEvents);
}

}  // namespace tandem
