#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "physics/vec2.h"
#include "script/trigger_vocabulary.h"

namespace tandem {

struct EffectState;
struct MessageBoard;
struct Trigger;
struct Variables;
struct World;

// The body contacts of the frame as pairs (vertex body, edge body) of ids and of types, built at
// the first collision test of an evaluation so that each test is a lookup and not a walk of the
// contact table.
struct TouchIndex {
  bool built = false;
  std::unordered_set<uint64_t> ids;
  std::unordered_set<std::string> types;  // vertex type, '\0', edge type
};

// What conditions read: the frame's contacts and the entities, the variables (a lookup moves
// their current element), the board for the unknown-condition message, and the buffs with the
// positions they follow.
struct ConditionState {
  const World& world;
  Variables& variables;
  MessageBoard& board;
  const EffectState& effects;
  const Vec2& mouseWorld;
  TouchIndex* touches = nullptr;  // when given, collision tests look the contacts up in it
  int32_t* workLeft = nullptr;     // when given, tests that walk long lists take from it
};

// The conditions of the trigger language, with their fields, in the order the reference lists
// them. TestCondition tests them from the same table.
const std::vector<TriggerWord>& ConditionWords();

// Whether one condition text holds; fields are used as written (no var[...] substitution).
bool TestCondition(ConditionState& state, const std::string& text);
// How many of the trigger's ten condition slots hold.
int16_t EvaluateConditions(ConditionState& state, const Trigger& trigger);

}  // namespace tandem
