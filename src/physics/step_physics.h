#pragma once

#include "physics/world.h"

namespace tandem {

// Advances the World by one frame: integration once, then the relaxation and collision sub-steps.
void StepPhysics(World& world);

}  // namespace tandem
