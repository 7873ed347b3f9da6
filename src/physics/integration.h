#pragma once

#include "physics/world.h"

namespace tandem {

// A particle moves when its parent entity has a mass; a particle without a parent never moves.
inline bool IsMovable(const Particle& particle) {
  return particle.parent != nullptr && particle.parent->m != 0.0f;
}
// The mass and friction of a particle's body; 0 without a body.
inline float MassOf(const Particle& particle) {
  return particle.parent != nullptr ? particle.parent->m : 0.0f;
}
inline float FrictionOf(const Particle& particle) {
  return particle.parent != nullptr ? particle.parent->f : 0.0f;
}

// The Verlet step of every movable particle, once per frame.
void Integrate(World& world);
// One relaxation pass over all constraints in slot order: planned in batches that keep every
// bit (StepPhysics plans once per frame and relaxes by the plan in every sub-step).
void Relax(World& world);
// The same pass one constraint at a time, the reference the batches are checked against.
void RelaxInSlotOrder(World& world);
// Recomputes center, min and max of every entity that has registered particles.
void UpdateBounds(World& world);
// Rotates the registered particles of every spinning entity about its centre.
void ApplySpins(World& world);

}  // namespace tandem
