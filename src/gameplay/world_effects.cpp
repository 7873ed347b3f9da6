#include "gameplay/world_effects.h"

#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/debris.h"
#include "gameplay/effect_state.h"
#include "gameplay/surfaces.h"
#include "physics/world.h"

namespace tandem {

namespace {

constexpr float kDustSpeed = 6.0f;
constexpr float kDebrisImpact = 300.0f;
constexpr int32_t kBubbleChance = 1000;
constexpr int32_t kBubbleDuration = 10;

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

// Now and then a wet particle starts a short stream of bubbles.
void UpdateBubbles(const World& world, EffectState& state, Random& random) {
  for (const WetParticle& wet : world.wetParticles) {
    if (random(kBubbleChance) == 1 && wet.particle != nullptr) {
      AddBubbleBuff(state.buffs, random, FollowParticle(world, *wet.particle), kBubbleDuration);
    }
    // The splash of a particle falling in fast comes here with the weather's drops.
  }
}

}  // namespace

void UpdateWorldEffects(World& world, const Camera& camera, EffectState& state, Random& random) {
  UpdateImpacts(world, state, random);
  UpdateSurfaces(world, camera, random);
  UpdateBubbles(world, state, random);
}

}  // namespace tandem
