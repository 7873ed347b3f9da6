#include "physics/water_pass.h"

#include <cmath>

#include "physics/integration.h"

namespace tandem {

namespace {

// A particle that crosses the water line slower than this makes no sound: a body bobbing at
// the surface would otherwise splash every frame.
constexpr double kWaterSoundSpeed = 2.0;

// Entering and leaving the water are heard per body, at the speed of its fastest particle.
void HearCrossing(World& world, const Particle& particle, const WaterSpace& water, double d) {
  const double before = Dot(particle.oldp - water.p, water.n);
  const bool wetBefore = before < 0.0;
  const bool wetNow = d < 0.0;
  if (wetBefore == wetNow) return;
  const double speed = Length(particle.p - particle.oldp);
  if (!(speed > kWaterSoundSpeed)) return;
  const int32_t source = particle.parent != nullptr ? particle.parent->id : 0;
  world.sounds.Raise(wetNow ? SoundKind::kWaterEnter : SoundKind::kWaterLeave, particle.p,
                     static_cast<float>(speed), source);
}

}  // namespace

void ApplyWater(World& world) {
  world.wetParticles.clear();
  if (world.wetParticles.capacity() < static_cast<size_t>(kMaxParticles)) {
    world.wetParticles.reserve(kMaxParticles);
  }
  for (WaterSpace& water : world.waterSpaces) {
    // Without a direction (or with an unreadable one) a line has no wet side.
    if ((water.v.x == 0.0 && water.v.y == 0.0) || !std::isfinite(water.n.x) ||
        !std::isfinite(water.n.y)) {
      continue;
    }
    const double xf = water.xf;
    for (int k = 1; k <= world.particleCount; ++k) {
      Particle& particle = world.particles[k];
      if (!IsMovable(particle)) continue;
      const double d = F32(Dot(particle.p - water.p, water.n));
      HearCrossing(world, particle, water, d);
      if (!(d < 0.0)) continue;
      particle.p = particle.p + (particle.oldp - particle.p) * xf;
      particle.p = particle.p + water.a * -d;
      world.wetParticles.push_back({&particle, &water});
    }
  }
}

}  // namespace tandem
