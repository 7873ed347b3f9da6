/*
 * Steps liquid particles through three phases: a damped Verlet move, a push back inside the
 * container's outline, and a push apart of overlapping neighbours. Every phase shifts p while oldp
 * keeps the position before the step, so the corrections carry into the next frame's velocity.
 * ConfineLiquid reads the container's centre and particles but does not write them.
 */
#include "physics/liquid_step.h"

#include <array>
#include <utility>

#include "physics/geometry.h"

namespace tandem {

namespace {

constexpr double kRepelStrength = 0.2;

// The outline of a container: its registered particles, less a wheel's hub (its last particle).
int OutlineCount(const Entity& container) {
  const int n = container.type.empty() ? container.particleCount - 1 : container.particleCount;
  return n < 0 ? 0 : n;
}

void RepelBox(LiquidBox& box) {
  const double r = box.radius;
  const int count = box.count < kMaxLiquidParticles ? box.count : kMaxLiquidParticles;
  for (int l = 1; l <= count; ++l) {
    LiquidParticle& a = box.particles[l];
    // Each pair comes up twice, as (l, m) and (m, l), and the second push works on the overlap
    // left by the first. A particle also meets itself, which the zero distance in
    // RepelLiquidParticles turns away.
    for (int m = 1; m <= count; ++m) {
      LiquidParticle& b = box.particles[m];
      if (RectsOverlap(a.p.x - r, a.p.y - r, a.p.x + r, a.p.y + r, b.p.x - r, b.p.y - r,
                       b.p.x + r, b.p.y + r)) {
        RepelLiquidParticles(a, b, r);
      }
    }
  }
}

}  // namespace

void StepLiquids(World& world) {
  const int boxes = world.liquidBoxCount < kMaxLiquidBoxes ? world.liquidBoxCount : kMaxLiquidBoxes;
  for (int k = 1; k <= boxes; ++k) IntegrateLiquid(world, world.liquidBoxes[k], kLiquidDamping);
  for (int k = 1; k <= boxes; ++k) ConfineLiquid(world.liquidBoxes[k]);
  // Runs last, so a push here may leave a particle too close to the outline until the next frame
  // confines it.
  for (int k = 1; k <= boxes; ++k) RepelBox(world.liquidBoxes[k]);
}

void IntegrateLiquid(World& world, LiquidBox& box, double k) {
  const double timestep = F32(world.timestep);
  const double stepSquared = F32(timestep * timestep);
  const int count = box.count < kMaxLiquidParticles ? box.count : kMaxLiquidParticles;
  for (int j = 1; j <= count; ++j) {
    LiquidParticle& liquid = box.particles[j];
    const Vec2 q = liquid.p;
    liquid.p.x = 2.0 * liquid.p.x - liquid.oldp.x + liquid.a.x * stepSquared;
    liquid.p.y = 2.0 * liquid.p.y - liquid.oldp.y + liquid.a.y * stepSquared;
    liquid.oldp = q;
    liquid.p = liquid.p - (liquid.p - q) * k;
  }
}

void ConfineLiquid(LiquidBox& box) {
  if (box.container == nullptr) return;
  const Entity& container = *box.container;
  const int n = OutlineCount(container);
  // The upper bound protects the fixed-size outline array below.
  if (n < 3 || n > kMaxEntityRefs) return;

  // The outline in bearing order around the centre: clockwise on screen from straight up.
  std::array<std::pair<double, const Particle*>, kMaxEntityRefs> outline;
  for (int k = 1; k <= n; ++k) {
    outline[k - 1] = {AngleOfPoint(container.center, container.P(k)->p), container.P(k)};
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int k = 0; k + 1 < n; ++k) {
      if (outline[k].first > outline[k + 1].first) {
        std::swap(outline[k], outline[k + 1]);
        swapped = true;
      }
    }
  }

  const double inset = 3.0 * box.radius;
  const int32_t insetPixels = RoundToInt(inset);
  const int count = box.count < kMaxLiquidParticles ? box.count : kMaxLiquidParticles;
  for (int j = 1; j <= count; ++j) {
    LiquidParticle& liquid = box.particles[j];
    for (int k = 0; k < n; ++k) {
      const Vec2 a = outline[k].second->p;
      // The modulo joins the last particle to the first and closes the ring.
      const Vec2 b = outline[(k + 1) % n].second->p;
      // Two outline particles at one place give an edge without a side.
      if (a == b) continue;
      int32_t s = RoundToInt(SideOfLine(static_cast<float>(a.x), static_cast<float>(a.y),
                                        static_cast<float>(b.x), static_cast<float>(b.y),
                                        static_cast<float>(liquid.p.x),
                                        static_cast<float>(liquid.p.y)));
      if (s >= insetPixels) continue;
      // The shortfall is negative, so subtracting it along m moves the particle inwards. With
      // radius 2 the inset is 6; a particle at 4 gets s = -2 and moves 2 pixels in. The next edge
      // sees the moved position.
      s = RoundToInt(s - inset);
      const Vec2 m = Normalize({a.y - b.y, b.x - a.x});
      liquid.p = liquid.p - m * static_cast<double>(s);
    }
  }
}

int RepelLiquidParticles(LiquidParticle& p, LiquidParticle& q, double radius) {
  const Vec2 d = q.p - p.p;
  const double dist = Length(d);
  if (dist >= 2.0 * radius || dist == 0.0) return 0;
  // Radius 5 and distance 6 overlap by 4, giving a push of 0.8, of which each particle takes 0.4.
  const Vec2 push = d / dist * (2.0 * radius - dist) * kRepelStrength;
  p.p = p.p - push / 2.0;
  q.p = q.p + push / 2.0;
  return 1;
}

}  // namespace tandem
