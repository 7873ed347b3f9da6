#pragma once

#include "physics/relax_kernels.h"
#include "physics/world.h"

namespace tandem {

// How a batch of constraints is relaxed: a vector kernel, or nullptr for one at a time.
using RelaxKernel = int (*)(const RelaxLanes&);

// The widest relaxation kernel this processor runs; nullptr when it has none.
RelaxKernel FastestRelaxKernel();

// Puts the constraints 1..constraintCount into the World's relaxation plan, once per frame.
void PlanRelax(World& world);
// One relaxation pass by the plan: the same bits as relaxing in slot order.
void RelaxByPlan(World& world);
void RelaxByPlanWith(World& world, RelaxKernel kernel);

}  // namespace tandem
