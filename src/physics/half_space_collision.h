#pragma once

#include "physics/world.h"

namespace tandem {

// Pushes every movable particle on the solid side of a half-space back towards the free side.
void CollideHalfSpaces(World& world);

}  // namespace tandem
