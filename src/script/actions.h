#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "level/trigger.h"
#include "script/trigger_vocabulary.h"

namespace tandem {

struct Camera;
struct EffectState;
struct Entity;
struct ScriptContext;
struct World;
class Random;

// Whether the trigger walk may go on after an action.
enum class ActionResult { kContinue, kStop };

// The actions of the trigger language, with their fields, in the order the reference lists them.
// RunAction runs them from the same table.
const std::vector<TriggerWord>& ActionWords();

// The buff names "addbuff" knows (and "entityhasbuff" and "entitydoesnthavebuff" look for).
const std::vector<std::string>& BuffNames();

// Runs the 30 action slots of the running trigger in order: each is split, its fields have their
// var[...] references replaced, and the action of its lower-cased name runs. Stops (and answers
// kStop) after an action that loaded a level, removed the running trigger or emptied the list,
// and when the evaluation's trigger work is spent.
ActionResult RunActions(const ScriptContext& ctx, std::list<Trigger>::iterator running);

// Takes amount from the evaluation's trigger work (kMaxTriggerWork a frame); false, with the red
// limit message once, when too little is left: the walk then ends for this frame.
bool SpendTriggerWork(const ScriptContext& ctx, int32_t amount);
// Runs one action text of the running trigger.
ActionResult RunAction(const ScriptContext& ctx, std::list<Trigger>::iterator running,
                       const std::string& text);

// The level after levelPath: the text up to and including the first "_", the number after it
// plus one, then ".lvl" (levels\world_3.lvl gives levels\world_4.lvl; a path without "_" gives
// 1.lvl).
std::string NextLevelPath(const std::string& levelPath);

// Throws the particles of other movable bodies within 1.5 x strength of the entity's centre
// outwards by strength / sqrt(distance) and sets their bodies on fire; shows the explosion with
// strength / 20 burning rocks, sets the entity itself on fire and shakes the camera by
// strength / 4.
void Explode(World& world, Camera& camera, EffectState& effects, Random& random,
             const Entity& entity, int32_t strength);

}  // namespace tandem
