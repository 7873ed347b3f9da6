#pragma once

#include "physics/world.h"

namespace tandem {

// Slows and pushes every movable particle on the wet side of each water space, in proportion to
// its depth, and lists it in wetParticles for the rest of the frame. A water space without a
// direction has no wet side and is ignored.
void ApplyWater(World& world);

}  // namespace tandem
