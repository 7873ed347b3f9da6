/*
 * Turns the results of a physics step into effects: contacts become dust, debris and sounds, wet
 * particles become bubbles and splash drops. The passes share one Random, so their order, and the
 * order of draws inside them, affects everything drawn later. UpdateImpacts raises its debris
 * sounds before HearImpacts runs.
 */
#include "gameplay/world_effects.h"

#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/colour_image.h"
#include "gameplay/debris.h"
#include "gameplay/effect_state.h"
#include "gameplay/impact_sounds.h"
#include "gameplay/surfaces.h"
#include "gameplay/weather.h"
#include "physics/world.h"

namespace tandem {

namespace {

constexpr float kDustSpeed = 6.0f;
constexpr float kDebrisImpact = 300.0f;
constexpr int32_t kBubbleChance = 1000;
constexpr int32_t kBubbleDuration = 10;
constexpr double kSplashSpeed = 5.0;

void UpdateImpacts(World& world, EffectState& state, Random& random) {
  // Contacts are numbered from 1, so contactCount itself is a valid index.
  for (int k = 1; k <= world.contactCount; ++k) {
    const Contact& contact = world.contacts[k];
    if (contact.vertex == nullptr) continue;
    const Particle& vertex = *contact.vertex;
    if (contact.speed > kDustSpeed) {
      AddDustBuff(state.buffs, random, FollowParticle(world, vertex),
                  RoundToInt(static_cast<double>(contact.speed) / 3.0));
    }
    // Tested apart from the speed, so one contact can give both dust and debris. An impact of 400
    // passes 4 to ThrowDebris.
    if (contact.impact > kDebrisImpact) {
      ThrowDebris(state, random, RoundToInt(vertex.p.x), RoundToInt(vertex.p.y),
                  RoundToInt(static_cast<double>(contact.impact) / 100.0));
      world.sounds.Raise(SoundKind::kDebris, vertex.p, contact.impact,
                         vertex.parent != nullptr ? vertex.parent->id : 0);
    }
  }
}

// A particle that was still in the air a frame ago and came in fast throws up one drop of the
// water's colour.
void Splash(const WetParticle& wet, EffectState& state, Random& random) {
  const Particle& p = *wet.particle;
  const WaterSpace& w = *wet.water;
  // The line runs through the water's point at right angles to its normal; the previous position
  // is tested, not the present one.
  const float side =
      SideOfLine(static_cast<float>(w.p.x), static_cast<float>(w.p.y),
                 static_cast<float>(w.p.x - w.n.y), static_cast<float>(w.p.y + w.n.x),
                 static_cast<float>(p.oldp.x), static_cast<float>(p.oldp.y));
  // Written with negations so that a NaN also ends here without a drop.
  if (!(side < 0.0f) || !(Length(p.p - p.oldp) > kSplashSpeed)) return;
  const int32_t x = RoundToInt(p.p.x + 2.0 * w.n.x);
  const int32_t y = RoundToInt(p.p.y + 2.0 * w.n.y);
  // The drop leaves along the normal with a separate random offset per axis: for the normal (0,
  // -1) and two draws of 5 the velocity is (0, -5).
  const int32_t vx = RoundToInt(w.n.x * 5.0 + random(10) - 5);
  const int32_t vy = RoundToInt(w.n.y * 5.0 + random(10) - 5);
  const int32_t image = ColorImage(w.type, random);
  // The acceleration points against the normal and so pulls the drop back towards the surface.
  SpawnSplashDrop(state, x, y, vx, vy, w.n * -0.5, image);
}

// Now and then a wet particle starts a short stream of bubbles; a fast entry splashes.
void UpdateWater(const World& world, EffectState& state, Random& random) {
  for (const WetParticle& wet : world.wetParticles) {
    // The draw comes before the null test, so each entry uses one number even without a particle;
    // swapping the two would shift later draws.
    if (random(kBubbleChance) == 1 && wet.particle != nullptr) {
      AddBubbleBuff(state.buffs, random, FollowParticle(world, *wet.particle), kBubbleDuration);
    }
    if (wet.particle != nullptr && wet.water != nullptr) Splash(wet, state, random);
  }
}

}  // namespace

void UpdateWorldEffects(World& world, const Camera& camera, EffectState& state, Random& random) {
  UpdateImpacts(world, state, random);
  HearImpacts(world);
  UpdateSurfaces(world, camera, random);
  UpdateWater(world, state, random);
}

}  // namespace tandem
