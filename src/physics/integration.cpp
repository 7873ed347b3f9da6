/*
 * Moves particles by Verlet steps, pulls constrained pairs towards their length, and refreshes the
 * centres and boxes of bodies. Velocity is not stored: it is the difference between p and oldp, so
 * whatever shifts p alone also changes the speed.
 */
#include "physics/integration.h"

#include "physics/relax_batches.h"
#include "physics/rotate_point.h"

namespace tandem {

void Integrate(World& world) {
  const double timestep = F32(world.timestep);
  const double stepSquared = F32(timestep * timestep);
  const double damping = F32(world.damping);
  const double maxStep = F32(world.maxStep);
  for (int k = 1; k <= world.particleCount; ++k) {
    Particle& particle = world.particles[k];
    if (!IsMovable(particle)) continue;
    const Vec2 q = particle.p;
    // Repeats the last shift and adds the acceleration: p 10 and oldp 8 without acceleration give
    // 12.
    particle.p.x = 2.0 * particle.p.x - particle.oldp.x + particle.a.x * stepSquared;
    particle.p.y = 2.0 * particle.p.y - particle.oldp.y + particle.a.y * stepSquared;
    particle.oldp = q;
    Vec2 d = particle.p - particle.oldp;
    particle.p = particle.p - d * damping;
    d = particle.p - particle.oldp;
    const double length = F32(Length(d));
    // Cuts off the excess only: a shift of 8 with maxStep 5 loses 3 along its own direction.
    if (length > maxStep) particle.p = particle.p - d / length * (length - maxStep);
  }
}

void Relax(World& world) {
  PlanRelax(world);
  RelaxByPlan(world);
}

void RelaxInSlotOrder(World& world) {
  for (int k = 1; k <= world.constraintCount; ++k) {
    Constraint& c = world.constraints[k];
    if (c.p1 == nullptr || c.p2 == nullptr) continue;
    Particle& p1 = *c.p1;
    Particle& p2 = *c.p2;
    const double dx = F32(p2.p.x - p1.p.x);
    const double dy = F32(p2.p.y - p1.p.y);
    const double dist = F32(std::sqrt(dx * dx + dy * dy));
    // Two particles at one place give no direction to pull along.
    if (dist == 0.0) continue;
    const double diff = F32((dist - c.length) / dist);
    const double e = c.e;
    if (IsMovable(p1)) {
      // Each end takes half the error: distance 12, length 10 and e 1 move both by 1. If one end
      // is fixed, the other still moves by 1, leaving a distance of 11 after this pass.
      p1.p.x += dx * diff / 2.0 * e;
      p1.p.y += dy * diff / 2.0 * e;
    }
    if (IsMovable(p2)) {
      p2.p.x -= dx * diff / 2.0 * e;
      p2.p.y -= dy * diff / 2.0 * e;
    }
  }
}

void UpdateBounds(World& world) {
  for (int k = 1; k <= world.entityCount; ++k) {
    Entity& entity = world.entities[k];
    const int n = entity.particleCount;
    if (n <= 0) continue;
    // Kept in locals: the compiler cannot tell the body's fields from the particles' positions.
    Vec2 center{0.0, 0.0};
    // Starting from a real particle rather than 0 keeps the origin out of the box.
    Vec2 low = entity.P(1)->p;
    Vec2 high = low;
    const double count = n;
    for (int j = 1; j <= n; ++j) {
      const Vec2 p = entity.P(j)->p;
      center.x += p.x / count;
      center.y += p.y / count;
      high.x = p.x > high.x ? p.x : high.x;
      low.x = p.x < low.x ? p.x : low.x;
      high.y = p.y > high.y ? p.y : high.y;
      low.y = p.y < low.y ? p.y : low.y;
    }
    entity.center = center;
    entity.min = low;
    entity.max = high;
  }
}

void ApplySpins(World& world) {
  for (const Spin& spin : world.spins) {
    if (spin.entity == nullptr) continue;
    Entity& entity = *spin.entity;
    for (int j = 1; j <= entity.particleCount; ++j) {
      Particle& particle = *entity.P(j);
      // The centre is not updated in this loop, so all particles turn about the same point; it is
      // as current as the last UpdateBounds.
      particle.p = RotatePoint(particle.p.x, particle.p.y, entity.center.x, entity.center.y, spin.speed);
    }
  }
}

}  // namespace tandem
