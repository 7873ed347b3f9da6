/*
 * Runs one frame's passes over the shared World in a fixed order, with integration and portals
 * before the sub-steps, water and spins after them.
 */
#include "physics/step_physics.h"

#include "physics/entity_collision.h"
#include "physics/half_space_collision.h"
#include "physics/integration.h"
#include "physics/pair_plan.h"
#include "physics/portal_pass.h"
#include "physics/relax_batches.h"
#include "physics/water_pass.h"

namespace tandem {

void StepPhysics(World& world) {
  RecountTables(world);
  Integrate(world);
  PassPortals(world);
  PlanRelax(world);
  for (int s = 1; s <= world.substeps; ++s) {
    UpdateBounds(world);
    RelaxByPlan(world);
    CollideHalfSpaces(world);
    // Pairs are searched for once, after the first relaxation; later sub-steps go without a new
    // search.
    if (s == 1) {
      FindCollisionPairs(world);
      PlanPairs(world);
    }
    CollidePairs(world);
    ApplyFriction(world);
  }
  ApplyWater(world);
  world.collisionPairs.clear();
  EndPairPlan(world);
  ApplySpins(world);
}

}  // namespace tandem
