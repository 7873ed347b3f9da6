#pragma once

#include "gameplay/buffs.h"
#include "gameplay/effect_particles.h"
#include "gameplay/effects.h"
#include "gameplay/trails.h"
#include "gameplay/weather_particles.h"

namespace tandem {

// Buffs, the sprites they emit, flying debris, trails and the falling weather particles.
struct EffectState {
  BuffList buffs;
  EffectList effects;
  EffectParticleTable particles;
  TrailList trails;
  WeatherParticleList weatherParticles;
};

}  // namespace tandem
