#pragma once

namespace tandem {

struct EffectState;
struct World;
class Random;

// The effects the physics step caused, once per frame after it: dust where a contact was fast,
// metal debris where it hit hard.
void UpdateWorldEffects(const World& world, EffectState& state, Random& random);

}  // namespace tandem
