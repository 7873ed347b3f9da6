#pragma once

#include "physics/friction_kernels.h"
#include "physics/world.h"

namespace tandem {

// How a batch of body contacts takes its friction: a vector kernel, or nullptr for one at a time.
using FrictionKernel = int (*)(const FrictionLanes&);

// The widest friction kernel this processor runs; nullptr when it has none.
FrictionKernel FastestFrictionKernel();

// Friction over every contact of the frame; marks each handled contact with id 0. The contacts go
// into batches that keep the order of every two that share a particle (the new ones of each
// sub-step behind the old), so the bits are those of the pass in slot order.
void ApplyFriction(World& world);
void ApplyFrictionWith(World& world, FrictionKernel kernel);
// The same pass one contact at a time in slot order, the reference the batches are checked against.
void ApplyFrictionInSlotOrder(World& world);

}  // namespace tandem
