#include "gameplay/world_effects.h"

#include "gameplay/camera.h"
#include "gameplay/surfaces.h"

namespace tandem {

namespace {

constexpr int32_t kBubbleChance = 1000;

// One wet particle in a thousand starts a stream of bubbles.
void UpdateBubbles(World& world, Random& random) {
  for ([[maybe_unused]] const WetParticle& wet : world.wetParticles) {
    if (random(kBubbleChance) == 1) {
      // AddBubbleBuff(wet.particle->p, 10) belongs here once buffs exist.
    }
    // The splash of a particle falling in fast comes here with the weather's drops.
  }
}

}  // namespace

void UpdateWorldEffects(World& world, const Camera& camera, Random& random) {
  // The impacts of this frame's contacts (dust, debris) come first, with the effect particles.
  UpdateSurfaces(world, camera, random);
  UpdateBubbles(world, random);
}

}  // namespace tandem
