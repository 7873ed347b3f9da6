#pragma once

#include <cstdint>
#include <string>

namespace tandem {

struct MessageBoard;
struct Trigger;
struct Variables;
struct World;

// What conditions read: the frame's contacts and the entities, the variables (a lookup moves
// their current element) and the board for the unknown-condition message.
struct ConditionState {
  const World& world;
  Variables& variables;
  MessageBoard& board;
};

// Whether one condition text holds; fields are used as written (no var[...] substitution).
bool TestCondition(ConditionState& state, const std::string& text);
// How many of the trigger's ten condition slots hold.
int16_t EvaluateConditions(ConditionState& state, const Trigger& trigger);

}  // namespace tandem
