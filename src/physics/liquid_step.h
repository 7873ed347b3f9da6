#pragma once

#include "physics/world.h"

namespace tandem {

// Damping of the liquid's own Verlet step, per frame.
inline constexpr double kLiquidDamping = 0.05;

// One frame of every liquid box: integrate, confine to the container, push overlapping particles
// apart. Liquid particles never move a World particle.
void StepLiquids(World& world);
// Damped Verlet step of one box's liquid particles.
void IntegrateLiquid(World& world, LiquidBox& box, double k);
// Puts every liquid particle that came closer than three radii to an outline edge of the container
// back three radii inside it, in whole pixels. A container with fewer than three outline particles
// has no outline and is skipped.
void ConfineLiquid(LiquidBox& box);
// Pushes two liquid particles closer than twice the radius apart by a tenth of the overlap each;
// 1 when they were pushed, 0 when apart or at the same place.
int RepelLiquidParticles(LiquidParticle& p, LiquidParticle& q, double radius);

}  // namespace tandem
