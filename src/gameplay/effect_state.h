#pragma once

#include "gameplay/buffs.h"
#include "gameplay/effect_particles.h"
#include "gameplay/effects.h"
#include "gameplay/trails.h"

namespace tandem {

// Buffs, the sprites they emit, flying debris and trails.
struct EffectState {
  BuffList buffs;                 // emptied with the World
  EffectList effects;             // survive level loads
  EffectParticleTable particles;  // survive level loads
  TrailList trails;               // emptied with the World
};

}  // namespace tandem
