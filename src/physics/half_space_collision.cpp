#include "physics/half_space_collision.h"

#include <cmath>

#include "physics/entity_collision.h"
#include "physics/half_space_kernels.h"
#include "physics/integration.h"

namespace tandem {

namespace {

constexpr double kMaxPush = 10.0;

using PointsBelowLine = uint64_t (*)(const double*, int, int, double, double, double, double);

PointsBelowLine FastestPointsBelowLine() {
#if defined(TANDEM_AVX_KERNEL)
  if (__builtin_cpu_supports("avx512f")) return PointsBelowLineAvx512;
#endif
  return nullptr;
}

// A particle against the half-space, when its distance d (rounded to a 32-bit float) is below
// zero.
void PushOut(World& world, Particle& particle, double d, Vec2 normal) {
  if (!IsMovable(particle)) return;
  if (d < -kMaxPush) d = -kMaxPush;
  const Vec2 push = normal * d;
  particle.p = particle.p - push;
  particle.touching = 1;
  if (ContactExists(world, nullptr, nullptr, &particle, kHalfSpaceContact)) return;
  const Vec2 v = particle.p - particle.oldp;
  const double along = F32(Dot(v, normal));
  if (Contact* contact =
          CreateContact(world, nullptr, nullptr, &particle, push, kHalfSpaceContact)) {
    contact->speed = static_cast<float>(Length(v));
    contact->impact = static_cast<float>(Length(v * along));
  }
}

}  // namespace

void CollideHalfSpaces(World& world) {
  static const PointsBelowLine below = FastestPointsBelowLine();
  static_assert(sizeof(Particle) % sizeof(double) == 0,
                "particles lie a whole number of doubles apart");
  constexpr int kStride = static_cast<int>(sizeof(Particle) / sizeof(double));
  for (const HalfSpace& h : world.halfSpaces) {
    // A line without direction has no solid side.
    if (!std::isfinite(h.n.x) || !std::isfinite(h.n.y) || (h.n.x == 0.0 && h.n.y == 0.0)) continue;
    // In locals: a write to a particle's touching mark could alias any field the loop reads.
    const Vec2 linePoint = h.p;
    const Vec2 normal = h.n;
    const int count = world.particleCount;
    int k = 1;
    // Most particles lie on the open side: in lanes, 64 at a time, only the distance is asked,
    // and the particles below the line are taken in order (a particle's push moves no other).
    for (; below != nullptr && k + 63 <= count; k += 64) {
      for (uint64_t under = below(&world.particles[k].p.x, kStride, 64, linePoint.x, linePoint.y,
                                  normal.x, normal.y);
           under != 0; under &= under - 1) {
        Particle& particle = world.particles[k + __builtin_ctzll(under)];
        PushOut(world, particle, F32(Dot(particle.p - linePoint, normal)), normal);
      }
    }
    for (; k <= count; ++k) {
      Particle& particle = world.particles[k];
      const double d = F32(Dot(particle.p - linePoint, normal));
      if (d < 0.0) PushOut(world, particle, d, normal);
    }
  }
}

}  // namespace tandem
