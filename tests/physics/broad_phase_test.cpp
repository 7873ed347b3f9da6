/*
 * Checks the broad phase against a brute-force walk over all entity pairs, on random worlds that
 * include broken bounds. Both helpers turn their result into index pairs in the order found, so
 * comparing the vectors also catches reordered or duplicate pairs. The worlds are seeded, so a
 * failing seed can be run again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "physics/broad_phase.h"
#include "physics/construction.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

// The pairs a walk over all pairs finds, in its order.
std::vector<std::pair<int, int>> AllPairs(World& world) {
  std::vector<std::pair<int, int>> pairs;
  const double m = world.broadPhaseMargin;
  for (int i = 1; i <= world.entityCount; ++i) {
    const Entity& a = world.entities[i];
    for (int j = i + 1; j <= world.entityCount; ++j) {
      const Entity& b = world.entities[j];
      // Two bodies with zero m are never paired, even when they overlap.
      if (a.m == 0.0f && b.m == 0.0f) continue;
      // Both rectangles grow by the margin, so bodies can pair across a gap of up to about twice
      // its size.
      if (RectsOverlap(a.min.x - m, a.min.y - m, a.max.x + m, a.max.y + m, b.min.x - m,
                       b.min.y - m, b.max.x + m, b.max.y + m)) {
        pairs.push_back({i, j});
      }
    }
  }
  return pairs;
}

std::vector<std::pair<int, int>> SweptPairs(World& world) {
  // Old pairs are dropped first so that the result holds this sweep alone.
  world.collisionPairs.clear();
  FindCollisionPairs(world);
  std::vector<std::pair<int, int>> pairs;
  for (const CollisionPair& p : world.collisionPairs) {
    // The distance from the start of the entity table gives the same 1-based index that AllPairs
    // uses.
    pairs.push_back({static_cast<int>(p.a - &world.entities[0]),
                     static_cast<int>(p.b - &world.entities[0])});
  }
  return pairs;
}

// Crowded bounds on a coarse grid (many equal starts and touching edges), static bodies, and
// bounds that are NaN, infinite or inside out: the sweep finds exactly the all-pairs result.
TEST(BroadPhase, SweepFindsThePairsOfTheAllPairsWalkInItsOrder) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  for (int seed = 1; seed <= 20; ++seed) {
    World world;
    ResetWorld(world);
    Random random(static_cast<uint64_t>(seed));
    const int bodies = 50 + random(150);
    for (int k = 0; k < bodies; ++k) {
      Entity* e = CreateEntity(world, random(4) == 0 ? 0.0f : 1.0f, 1.0f);
      const double x = random(40) * 2.5, y = random(40) * 2.5;
      // Multiples of 2.5 are exact in a double, so equal starts and touching edges are truly
      // equal.
      e->min = {x, y};
      e->max = {x + random(8) * 2.5, y + random(8) * 2.5};
      // About a third of the bodies get one damaged bound. Comparisons with NaN are false, so the
      // sweep must give the same answer there as the direct overlap test.
      switch (random(24)) {
        case 0: e->min.x = kNaN; break;
        case 1: e->max.y = kNaN; break;
        case 2: e->max.x = kInf; break;
        case 3: e->min.x = -kInf; break;
        case 4: std::swap(e->min.x, e->max.x); break;
        case 5: std::swap(e->min.y, e->max.y); break;
        case 6: e->min.y = kNaN; break;
        case 7: e->max.y = -kInf; break;
        default: break;
      }
    }
    EXPECT_EQ(SweptPairs(world), AllPairs(world)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace tandem
