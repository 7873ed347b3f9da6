#include "physics/half_space_collision.h"

#include <cmath>

#include "physics/entity_collision.h"
#include "physics/integration.h"

namespace tandem {

namespace {

constexpr double kMaxPush = 10.0;

}  // namespace

void CollideHalfSpaces(World& world) {
  for (const HalfSpace& h : world.halfSpaces) {
    // A line without direction has no solid side.
    if (!std::isfinite(h.n.x) || !std::isfinite(h.n.y) || (h.n.x == 0.0 && h.n.y == 0.0)) continue;
    // In locals: a write to a particle's touching mark could alias any field the loop reads.
    const Vec2 linePoint = h.p;
    const Vec2 normal = h.n;
    const int count = world.particleCount;
    for (int k = 1; k <= count; ++k) {
      Particle& particle = world.particles[k];
      // Most particles lie on the open side: the distance is asked before the body.
      double d = F32(Dot(particle.p - linePoint, normal));
      if (!(d < 0.0) || !IsMovable(particle)) continue;
      if (d < -kMaxPush) d = -kMaxPush;
      const Vec2 push = normal * d;
      particle.p = particle.p - push;
      particle.touching = 1;
      if (ContactExists(world, nullptr, nullptr, &particle, kHalfSpaceContact)) continue;
      const Vec2 v = particle.p - particle.oldp;
      const double along = F32(Dot(v, normal));
      if (Contact* contact =
              CreateContact(world, nullptr, nullptr, &particle, push, kHalfSpaceContact)) {
        contact->speed = static_cast<float>(Length(v));
        contact->impact = static_cast<float>(Length(v * along));
      }
    }
  }
}

}  // namespace tandem
