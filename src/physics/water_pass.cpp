#include "physics/water_pass.h"

#include <cmath>

#include "physics/integration.h"

namespace tandem {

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
      if (!(d < 0.0)) continue;
      particle.p = particle.p + (particle.oldp - particle.p) * xf;
      particle.p = particle.p + water.a * -d;
      world.wetParticles.push_back({&particle, &water});
    }
  }
}

}  // namespace tandem
