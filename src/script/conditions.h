#pragma once

#include <cstdint>
#include <string>

#include "physics/vec2.h"

namespace tandem {

struct EffectState;
struct MessageBoard;
struct Trigger;
struct Variables;
struct World;

// What conditions read: the frame's contacts and the entities, the variables (a lookup moves
// their current element), the board for the unknown-condition message, and the buffs with the
// positions they follow.
struct ConditionState {
  const World& world;
  Variables& variables;
  MessageBoard& board;
  const EffectState& effects;
  const Vec2& mouseWorld;
};

// Whether one condition text holds; fields are used as written (no var[...] substitution).
bool TestCondition(ConditionState& state, const std::string& text);
// How many of the trigger's ten condition slots hold.
int16_t EvaluateConditions(ConditionState& state, const Trigger& trigger);

}  // namespace tandem
