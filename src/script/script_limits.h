#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "level/split_command.h"  // CutText

namespace tandem {

// What a level's triggers may pile up. A trigger that fires every frame and creates something
// would otherwise grow the game until a frame takes seconds or memory runs out; past these
// capacities the record is refused and a red message says so once per level (LimitKind).
inline constexpr size_t kMaxTimers = 512;
inline constexpr size_t kMaxTips = 64;
inline constexpr size_t kMaxMessages = 256;
inline constexpr size_t kMaxVariables = 512;
inline constexpr size_t kMaxWindows = 64;  // all in-game windows, the info windows among them
// Events one evaluation queues for the next: the timers' events, region crossings and the rest.
inline constexpr size_t kMaxQueuedEvents = 4096;
// Firings, condition tests and actions one evaluation may run (one unit each); the rest of the
// walk waits for the next evaluation. A test or action that walks a list (the variables, the
// entities, the buffs) costs one unit more for every kWorkPerUnit records it walks.
inline constexpr int32_t kMaxTriggerWork = 20000;
inline constexpr size_t kWorkPerUnit = 256;

// The units of trigger work a walk of that many records costs.
inline int32_t WalkWork(size_t records) { return static_cast<int32_t>(records / kWorkPerUnit); }

// Texts are cut when they are stored, so no frame measures or draws a longer one: tips, messages,
// window titles and window texts at kMaxShownText bytes, variable names and values at
// kMaxVariableText bytes. A cut never splits a UTF-8 character.
inline constexpr size_t kMaxShownText = 256;
inline constexpr size_t kMaxVariableText = 1024;

// The capacities above, each reported once per level when it refuses a record.
enum class LimitKind : uint8_t {
  kTimers,
  kTips,
  kMessages,
  kVariables,
  kWindows,
  kQueuedEvents,
  kTriggerWork,
  kNonFiniteParticles,  // not a capacity: particles whose position is no longer a number
  kCount
};

// The red line that reports a limit.
std::string LimitText(LimitKind kind);


}  // namespace tandem
