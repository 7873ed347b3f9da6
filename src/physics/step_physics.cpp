#include "physics/step_physics.h"

#include "physics/entity_collision.h"
#include "physics/half_space_collision.h"
#include "physics/integration.h"

namespace tandem {

void StepPhysics(World& world) {
  RecountTables(world);
  Integrate(world);
  // PassPortals(world) runs here, between the integration and the sub-steps.
  for (int s = 1; s <= world.substeps; ++s) {
    UpdateBounds(world);
    Relax(world);
    CollideHalfSpaces(world);
    if (s == 1) FindCollisionPairs(world);
    CollidePairs(world);
    ApplyFriction(world);
  }
  // ApplyWater(world) runs here, once per frame after the sub-steps.
  world.collisionPairs.clear();
  ApplySpins(world);
}

}  // namespace tandem
