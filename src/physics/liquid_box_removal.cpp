#include "physics/liquid_box_removal.h"

namespace tandem {

void RemoveLiquidBox(World& world, int32_t n) {
  // Without this guard the L key in a level without liquids would make the count negative.
  if (n < 1 || n > world.liquidBoxCount) return;
  for (int32_t k = n; k < world.liquidBoxCount; ++k) {
    LiquidBox& to = world.liquidBoxes[k];
    const LiquidBox& from = world.liquidBoxes[k + 1];
    for (int j = 1; j <= kMaxLiquidParticles; ++j) {
      to.particles[j].p = from.particles[j].p;
      to.particles[j].oldp = from.particles[j].oldp;
      to.particles[j].a = from.particles[j].a;
      to.particles[j].type = from.particles[j].type;
    }
    to.count = from.count;
    to.radius = from.radius;
    to.container = from.container;
  }
  world.liquidBoxCount -= 1;
}

}  // namespace tandem
