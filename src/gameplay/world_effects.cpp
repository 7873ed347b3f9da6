#include "gameplay/world_effects.h"

#include "gameplay/debris.h"
#include "gameplay/effect_state.h"
#include "physics/world.h"

namespace tandem {

namespace {

constexpr float kDustSpeed = 6.0f;
constexpr float kDebrisImpact = 300.0f;

void UpdateImpacts(const World& world, EffectState& state, Random& random) {
  for (int k = 1; k <= world.contactCount; ++k) {
    const Contact& contact = world.contacts[k];
    if (contact.vertex == nullptr) continue;
    const Particle& vertex = *contact.vertex;
    if (contact.speed > kDustSpeed) {
      AddDustBuff(state.buffs, random, FollowParticle(world, vertex),
                  RoundToInt(static_cast<double>(contact.speed) / 3.0));
    }
    if (contact.impact > kDebrisImpact) {
      ThrowDebris(state, random, RoundToInt(vertex.p.x), RoundToInt(vertex.p.y),
                  RoundToInt(static_cast<double>(contact.impact) / 100.0));
    }
  }
}

}  // namespace

void UpdateWorldEffects(const World& world, EffectState& state, Random& random) {
  UpdateImpacts(world, state, random);
  // Surface nodes: UpdateSurfaces, then the water bubbles, come here after the impacts.
}

}  // namespace tandem
