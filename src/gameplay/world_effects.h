#pragma once

namespace tandem {

struct Camera;
struct EffectState;
struct World;
class Random;

// The small visual simulations that follow each physics step: dust where a contact was fast,
// metal debris where it hit hard, the rippling surfaces, the bubbles of wet particles and the
// splash drops of particles that fell into water fast.
void UpdateWorldEffects(World& world, const Camera& camera, EffectState& state, Random& random);

}  // namespace tandem
