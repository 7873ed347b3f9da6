#pragma once

#include "physics/world.h"

namespace tandem {

struct Camera;

// The small visual simulations that follow each physics step: the rippling surfaces and the
// bubbles of wet particles.
void UpdateWorldEffects(World& world, const Camera& camera, Random& random);

}  // namespace tandem
