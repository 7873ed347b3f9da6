#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/trigger_vocabulary.h"

namespace tandem {

struct ScriptContext;
struct Trigger;

// The events the engine queues, by the names trigger texts give them.
inline constexpr const char* kLevelStartEvent = "levelstart";
inline constexpr const char* kLevelTimeEvent = "leveltime";
inline constexpr const char* kKeyboardReleasedEvent = "keyboardreleased";
inline constexpr const char* kTimerEvent = "timer";
inline constexpr const char* kEntersRegionEvent = "entityentersregion";
inline constexpr const char* kLeavesRegionEvent = "entityleavesregion";

// Those events with their fields, in the order the reference lists them.
const std::vector<TriggerWord>& EventWords();

// Once per level frame: levelFrame += 1, every trigger is tested against the events queued by the
// previous evaluation and fires its actions; then the events of this frame are generated. An
// action that loads a level or removes the running trigger ends the walk early.
void EvaluateTriggers(const ScriptContext& ctx);

// Empties the queue and queues this frame's events: region crossings (counting the movable
// entities in every region), the keys released, levelstart() in the first evaluation,
// leveltime(levelFrame) and one timer(id,ticks) per timer after it ticked.
void GenerateEvents(const ScriptContext& ctx);

// Appends an event; false (nothing queued) once kMaxQueuedEvents wait.
bool QueueEvent(std::vector<std::string>& eventQueue, const std::string& text);

// The number of filled condition slots.
int16_t CountConditions(const Trigger& trigger);

}  // namespace tandem
