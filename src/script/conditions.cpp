/*
 * Tests the condition texts of a trigger and counts how many hold. EvaluateConditions passes each
 * slot to TestCondition, which splits the text, finds the row of its lower-cased name in one table
 * and runs that row's test; ConditionWords is drawn from the same table. When the state carries a
 * touch index, the first collision test fills it and later ones look their pairs up there; without
 * one they walk the contacts. When it carries a work counter, rows that walk long lists are
 * charged before their test runs.
 */
#include "script/conditions.h"

#include <algorithm>
#include <cctype>

#include "gameplay/buffs.h"
#include "gameplay/effect_state.h"
#include "level/split_command.h"
#include "level/trigger.h"
#include "physics/vec2.h"
#include "physics/world.h"
#include "platform/plain_text.h"
#include "script/messages.h"
#include "script/script_limits.h"
#include "script/variables.h"

namespace tandem {

namespace {

// A body contact with its vertex in a body that isA and its first edge particle in one that isB,
// or the other way round.
template <typename Match>
bool BodiesTouch(const World& world, Match isA, Match isB) {
  for (int k = 1; k <= world.contactCount; ++k) {
    const Contact& c = world.contacts[k];
    // BuildTouches skips contacts by the same rule; the two must stay alike, or a test would
    // answer differently with and without an index.
    if (c.kind != 0 || c.vertex == nullptr || c.edge1 == nullptr) continue;
    const Entity* vertexBody = c.vertex->parent;
    const Entity* edgeBody = c.edge1->parent;
    if (vertexBody == nullptr || edgeBody == nullptr) continue;
    if ((isA(*vertexBody) && isB(*edgeBody)) || (isB(*vertexBody) && isA(*edgeBody))) return true;
  }
  return false;
}

// Packs a into the high half and b into the low. The cast to uint32_t keeps a negative b from
// spreading its sign over a: (1, -1) gives 0x00000001FFFFFFFF. The order counts, so (2, 3) and (3,
// 2) are different keys.
uint64_t IdPair(int32_t a, int32_t b) {
  return (uint64_t{static_cast<uint32_t>(a)} << 32) | static_cast<uint32_t>(b);
}

// The zero byte keeps apart pairs that would otherwise join to the same text, such as "ab" with
// "c" and "a" with "bc".
std::string TypePair(const std::string& a, const std::string& b) {
  std::string pair = a;
  pair.push_back('\0');
  pair += b;
  return pair;
}

// The index describes the contacts at the time of the call. Touches does not rebuild one that is
// marked built, so new contacts need an index with built set to false.
void BuildTouches(const World& world, TouchIndex& index) {
  index.ids.clear();
  index.types.clear();
  for (int k = 1; k <= world.contactCount; ++k) {
    const Contact& c = world.contacts[k];
    if (c.kind != 0 || c.vertex == nullptr || c.edge1 == nullptr) continue;
    const Entity* vertexBody = c.vertex->parent;
    const Entity* edgeBody = c.edge1->parent;
    if (vertexBody == nullptr || edgeBody == nullptr) continue;
    index.ids.insert(IdPair(vertexBody->id, edgeBody->id));
    index.types.insert(TypePair(vertexBody->type, edgeBody->type));
  }
  index.built = true;
}

// Null when the caller gave no index; the collision tests then fall back to BodiesTouch.
TouchIndex* Touches(ConditionState& state) {
  if (state.touches != nullptr && !state.touches->built) BuildTouches(state.world, *state.touches);
  return state.touches;
}

bool HasBuff(const ConditionState& state, int32_t entityId, const std::string& name) {
  const PositionSources sources{state.world, state.effects.particles, state.mouseWorld,
                                state.effects.weatherParticles};
  return EntityHasBuff(state.effects.buffs, sources, entityId, name);
}


// Takes the walks of a test from the evaluation's trigger work.
void Walked(ConditionState& state, size_t records) {
  // The counter stops at zero instead of going negative: with 5 left, a walk that costs 8 leaves
  // 0, and the test still runs.
  if (state.workLeft != nullptr) *state.workLeft = std::max(0, *state.workLeft - WalkWork(records));
}

bool Collision(ConditionState& state, const Fields& f) {
  const int32_t a = FieldInt(f[1]);
  const int32_t b = FieldInt(f[2]);
  if (const TouchIndex* index = Touches(state)) {
    // The index stores the vertex body first, but a condition names its bodies in either order, so
    // both are tried.
    return index->ids.count(IdPair(a, b)) != 0 || index->ids.count(IdPair(b, a)) != 0;
  }
  auto hasId = [](int32_t id) { return [id](const Entity& e) { return e.id == id; }; };
  return BodiesTouch(state.world, hasId(a), hasId(b));
}

bool CollisionType(ConditionState& state, const Fields& f) {
  if (const TouchIndex* index = Touches(state)) {
    return index->types.count(TypePair(f[1], f[2])) != 0 ||
           index->types.count(TypePair(f[2], f[1])) != 0;
  }
  auto hasType = [](const std::string& type) {
    // Holds a reference to the field's text, which lives in f until BodiesTouch returns.
    return [&type](const Entity& e) { return e.type == type; };
  };
  return BodiesTouch(state.world, hasType(f[1]), hasType(f[2]));
}

// Walks of the lists a test reads, in records.
size_t WalksVariables(const ConditionState& state) { return state.variables.list.size(); }
size_t WalksBuffs(const ConditionState& state) {
  return static_cast<size_t>(state.world.entityCount) + state.effects.buffs.Size();
}

// A row of the condition table: the word with its fields, its test, and the records it walks
// (nullptr: none).
struct ConditionRow {
  TriggerWord word;
  bool (*test)(ConditionState& state, const Fields& f);
  size_t (*walks)(const ConditionState& state);
};

using U = FieldUse;

// Every condition of the trigger language.
const std::vector<ConditionRow>& ConditionRows() {
  const WordField entity{"entity", U::kEntityId};
  std::vector<WordField> rects;
  for (const char* label :
       {"minx1", "miny1", "maxx1", "maxy1", "minx2", "miny2", "maxx2", "maxy2"}) {
    rects.push_back({label, U::kInt});
  }
  static const std::vector<ConditionRow> kRows = {
      {{"varvalue", {{"variable", U::kVariable}, {"value", U::kText}}, 2},
       [](ConditionState& state, const Fields& f) {
         const Variable* variable = FindVariable(state.variables, f[1]);
         // An unknown variable fails even against an empty value. The texts must match exactly:
         // "5" is not "05".
         return variable != nullptr && variable->value == f[2];
       },
       WalksVariables},
      {{"collision", {entity, entity}, 2}, Collision, nullptr},
      {{"collisiontype", {{"type", U::kEntityType}, {"type", U::kEntityType}}, 2}, CollisionType,
       nullptr},
      {{"rectsoverlap", rects, 8},
       [](ConditionState&, const Fields& f) {
         double v[9] = {};
         // v has nine places so that its indices match the fields, which count from 1.
         for (int k = 1; k <= 8; ++k) v[k] = FieldInt(f[k]);
         return RectsOverlap(v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
       },
       nullptr},
      {{"entityhasbuff", {entity, {"buff", U::kBuffName}}, 2},
       [](ConditionState& state, const Fields& f) { return HasBuff(state, FieldInt(f[1]), f[2]); },
       WalksBuffs},
      {{"entitydoesnthavebuff", {entity, {"buff", U::kBuffName}}, 2},
       [](ConditionState& state, const Fields& f) {
         // A plain negation: whatever makes HasBuff answer false makes this condition hold.
         return !HasBuff(state, FieldInt(f[1]), f[2]);
       },
       WalksBuffs},
  };
  return kRows;
}

}  // namespace

const std::vector<TriggerWord>& ConditionWords() {
  static const std::vector<TriggerWord> kWords = [] {
    std::vector<TriggerWord> words;
    for (const ConditionRow& row : ConditionRows()) words.push_back(row.word);
    return words;
  }();
  return kWords;
}

bool TestCondition(ConditionState& state, const std::string& text) {
  const Command command = SplitCommand(text);
  const std::string name = Lower(command.name);
  for (const ConditionRow& row : ConditionRows()) {
    if (name != row.word.name) continue;
    // Charged by the length of the lists, whatever the test answers.
    if (row.walks != nullptr) Walked(state, row.walks(state));
    return row.test(state, command.fields);
  }
  // Empty slots end here; past this line each of them would post the unknown-condition message.
  if (name.empty()) return false;
  AddMessage(state.board, "unknown condition : " + name, 1000, 255, 0, 0);
  return false;
}

// Goes through every slot without stopping at an empty or failed one, as the answer is a count: if
// slots 1 and 3 hold and slot 2 fails, it is 2.
int16_t EvaluateConditions(ConditionState& state, const Trigger& trigger) {
  int16_t count = 0;
  for (int k = 1; k <= kMaxTriggerConditions; ++k) {
    if (TestCondition(state, trigger.conditions[k])) ++count;
  }
  return count;
}

}  // namespace tandem
