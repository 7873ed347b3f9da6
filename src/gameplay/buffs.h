#pragma once

#include <cstdint>
#include <string>

#include "gameplay/bounded_list.h"
#include "gameplay/position_handle.h"

namespace tandem {

struct Camera;
struct EffectState;
struct World;
class Random;

// The most buffs kept at once; an adder past it is refused. Ten thousand is far more than any
// level shows, yet keeps a trigger that adds a buff every frame from growing memory for ever.
inline constexpr size_t kMaxBuffs = 10000;

enum class BuffKind : uint8_t { kBlink, kBubble, kDust, kExplosion, kFire, kLightning, kShock, kWater };

// A named, timed status on a followed position that emits small sprite effects around it.
struct Buff {
  std::string name;  // "blink", "bubble", "dust", "explosion", "fire", "lightning", "shock", "water"
  BuffKind kind = BuffKind::kFire;
  Vec2 pos;
  Vec2 lastPos;
  PositionHandle target;  // owner kNone for the one-shot kinds
  int32_t period = 0;
  int32_t countdown = 0;
  int32_t duration = 0;  // frames left; -1 = until ended by other means
};

class BuffList : public BoundedList<Buff> {
 public:
  BuffList() : BoundedList(kMaxBuffs) {}
};

// The periodic adders; each answers false when the buff list is full.
bool AddBlinkBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                  int32_t duration);
bool AddBubbleBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                   int32_t duration);
// The dust cloud shrinks as the buff runs out; a buff without an end keeps the spread of
// kEndlessDustSpread frames.
bool AddDustBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                 int32_t duration);
bool AddFireBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                 int32_t duration);
bool AddShockBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                  int32_t duration);
bool AddWaterBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                  int32_t duration);
// One explosion sprite at (x, y) and count burning rocks thrown up from there. Rocks stop once
// the effect-particle table is full.
bool AddExplosionBuff(EffectState& state, Random& random, int32_t x, int32_t y, int32_t count);
// Three lightning sprites from (x, y).
bool AddLightningBuff(BuffList& buffs, int32_t x, int32_t y);

// The dust spread used when a dust buff has no end (duration -1 or below).
inline constexpr int32_t kEndlessDustSpread = 10;

// One frame of buffs: emissions, following, ageing; then the effects and the effect particles
// move, and the camera shake decays by 1.
void UpdateBuffs(EffectState& state, const World& world, Camera& camera, Random& random);

// Lets every buff end at its next update.
void EndAllBuffs(BuffList& buffs);

// Whether a buff named `name` follows a position equal to the centre of an entity with that id.
bool EntityHasBuff(const BuffList& buffs, const PositionSources& sources, int32_t entityId,
                   const std::string& name);

}  // namespace tandem
