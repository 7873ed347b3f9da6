#pragma once

#include "gameplay/buffs.h"
#include "gameplay/effect_particles.h"
#include "gameplay/effects.h"
#include "gameplay/trails.h"
#include "gameplay/weather_particles.h"

namespace tandem {

// Buffs, the sprites they emit, flying debris, trails and the falling weather particles.
struct EffectState {
  BuffList buffs;                 // emptied with the World, but those of weather particles
  EffectList effects;             // survive level loads
  EffectParticleTable particles;  // survive level loads
  TrailList trails;               // emptied with the World, but those of weather particles
  WeatherParticleList weatherParticles;  // survive level loads
};

}  // namespace tandem
