#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "physics/construction.h"
#include "physics/world.h"

namespace tandem::support {

// The settled pile that the peer engines' benchmark builds: n boxes of 1 m (50 px) dropped on a
// grid with a fixed-seed jitter of position and angle into a floor at y = 0 and two walls. Their
// metres with y up become our pixels with y down; mass 1, friction 0.4, braced like a level box.
class PeerPile {
 public:
  static constexpr double kPixelsPerMetre = 50.0;

  // Inner width between the walls in metres: 20 boxes up to 500, then n / 25.
  static double Width(int n) { return std::max(20.0, std::ceil(n / 25.0)); }

  // Builds the floor, the walls and the n boxes; returns how many boxes the World could hold
  // (six constraints a box: at most 1666 in a table of 10000).
  static int Build(World& world, int n) {
    const double width = Width(n);
    const double pitch = 1.1;  // box side plus the grid gap
    const int columns = static_cast<int>((width - 0.1) / pitch);
    const double x0 = -width / 2 + 0.1 + 0.5;
    const auto half = static_cast<int32_t>(width / 2 * kPixelsPerMetre);
    CreateHalfSpace(world, 0, 0, 1.0f, 0.0f);
    CreateHalfSpace(world, -half, 0, 0.0f, 1.0f);
    CreateHalfSpace(world, half, 0, 0.0f, -1.0f);
    uint64_t seed = 12345;
    for (int i = 0; i < n; ++i) {
      const int row = i / columns;
      const int column = i % columns;
      const double jitter = (Uniform(seed) * 2 - 1) * 0.02;
      const double angle = (Uniform(seed) * 2 - 1) * 0.05;
      const double x = x0 + column * pitch + jitter;
      const double y = 2.0 + 0.5 + row * pitch;
      if (!AddBox(world, x, y, angle)) return i;
    }
    return n;
  }

 private:
  // The peer benchmark's generator: a 64-bit LCG, 53 bits of it as a fraction in [0, 1).
  static double Uniform(uint64_t& s) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(s >> 11) * (1.0 / 9007199254740992.0);
  }

  // A box centred at (x, y) metres, y up, turned by angle radians counter-clockwise.
  static bool AddBox(World& world, double x, double y, double angle) {
    if (world.entityCount >= kMaxEntities || world.particleCount + 4 > kMaxParticles ||
        world.constraintCount + 6 > kMaxConstraints) {
      return false;
    }
    Entity* box = CreateEntity(world, 1.0f, 0.4f);
    static constexpr double kCorners[4][2] = {{-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}};
    Particle* p[4];
    for (int k = 0; k < 4; ++k) {
      const double dx = kCorners[k][0] * std::cos(angle) - kCorners[k][1] * std::sin(angle);
      const double dy = kCorners[k][0] * std::sin(angle) + kCorners[k][1] * std::cos(angle);
      p[k] = CreateParticle(world, box, static_cast<float>((x + dx) * kPixelsPerMetre),
                            static_cast<float>(-(y + dy) * kPixelsPerMetre));
    }
    CreateConstraint(world, box, p[3], p[2], 1.0f);
    CreateConstraint(world, box, p[2], p[1], 1.0f);
    CreateConstraint(world, box, p[1], p[0], 1.0f);
    CreateConstraint(world, box, p[0], p[3], 1.0f);
    CreateConstraint(world, &world.WorldEntity(), p[1], p[3], 1.0f);
    CreateConstraint(world, &world.WorldEntity(), p[2], p[0], 1.0f);
    box->type = "box";
    return true;
  }
};

}  // namespace tandem::support
