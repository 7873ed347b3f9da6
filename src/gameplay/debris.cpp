/*
 * Throws metal shards as effect particles, each carrying a dust buff that keeps it in the table
 * while it lasts.
 */
#include "gameplay/debris.h"

#include <algorithm>

#include "gameplay/effect_state.h"
#include "physics/rotate_point.h"
#include "physics/world.h"

namespace tandem {

namespace {

constexpr int32_t kMaxDebris = 10;
constexpr size_t kDebrisEffectLimit = 200;
constexpr int32_t kMetalImage = 9;
constexpr int32_t kDebrisDustDuration = 30;

}  // namespace

void ThrowDebris(EffectState& state, Random& random, int32_t x, int32_t y, int32_t count) {
  count = std::min(count, kMaxDebris);
  // Shards add buffs, not effects, so several calls between two buff updates all see the same
  // size.
  if (state.effects.Size() > kDebrisEffectLimit) return;
  for (int32_t k = 0; k < count; ++k) {
    const Vec2 d = RotatePoint(1.0, 0.0, 0.0, 0.0, random(360));
    const double vx = d.x * random(2 * count);
    const double vy = d.y * random(2 * count);
    // With count 4 the sideways speed is at most 8 and the upward bias is 8, so no shard starts
    // downwards.
    const int32_t slot = CreateEffectParticle(state.particles, x, y, RoundToInt(vx),
                                              RoundToInt(vy - 2 * count), kMetalImage);
    // A full table refuses every further shard.
    if (slot == 0) return;
    AddDustBuff(state.buffs, random, FollowEffectParticle(state.particles, slot),
                kDebrisDustDuration);
  }
}

}  // namespace tandem
