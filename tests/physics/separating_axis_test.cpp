#include "physics/separating_axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "physics/construction.h"
#include "bit_pattern.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

using testing::Bits;

// The kernels this processor runs.
std::vector<AxisKernel> Kernels() {
  std::vector<AxisKernel> kernels;
#if defined(__SSE2__)
  kernels.push_back(PackedAxisDistancesSse2);
#endif
#if defined(TANDEM_AVX_KERNEL)
  if (__builtin_cpu_supports("avx")) kernels.push_back(PackedAxisDistancesAvx);
  if (__builtin_cpu_supports("avx512f")) kernels.push_back(PackedAxisDistancesAvx512);
#endif
  return kernels;
}

// Every kernel's search must agree with the plain one to the bit, whatever the positions hold.
void ExpectSameSearch(const Entity& a, const Entity& b, const std::string& what) {
  const AxisSearch plain = FindSeparatingAxisPlain(a, b);
  for (const AxisKernel kernel : Kernels()) {
    const AxisSearch fast = FindSeparatingAxisWith(a, b, kernel);
    EXPECT_EQ(fast.separated, plain.separated) << what;
    // The edge a kernel names must itself separate the bodies.
    if (fast.separated) {
      EXPECT_TRUE(EdgeSeparates(a, b, fast.separatingEdge)) << what;
    }
    if (fast.separated || plain.separated) continue;  // the other fields mean nothing then
    EXPECT_EQ(fast.best, plain.best) << what;
    EXPECT_EQ(Bits(fast.depth), Bits(plain.depth)) << what;
    EXPECT_EQ(Bits(fast.normal.x), Bits(plain.normal.x)) << what;
    EXPECT_EQ(Bits(fast.normal.y), Bits(plain.normal.y)) << what;
  }
  if (plain.separated) {
    EXPECT_TRUE(EdgeSeparates(a, b, plain.separatingEdge)) << what;
  }
  // A pair's memory, whichever edge it names (or one out of range) and whether or not it knows
  // the bodies' shape already, only shortens the search.
  for (int hint = -1; hint <= a.constraintCount + b.constraintCount; ++hint) {
    PairMemory memory;
    for (int search = 0; search < 2; ++search) {
      memory.separatingEdge = static_cast<int16_t>(hint);
      const AxisSearch remembered = FindSeparatingAxis(a, b, &memory);
      EXPECT_EQ(remembered.separated, plain.separated) << what << " hint " << hint;
      if (remembered.separated || plain.separated) continue;
      EXPECT_EQ(remembered.best, plain.best) << what << " hint " << hint;
      EXPECT_EQ(Bits(remembered.depth), Bits(plain.depth)) << what << " hint " << hint;
      EXPECT_EQ(Bits(remembered.normal.x), Bits(plain.normal.x)) << what << " hint " << hint;
      EXPECT_EQ(Bits(remembered.normal.y), Bits(plain.normal.y)) << what << " hint " << hint;
    }
  }
}

// A closed outline of `points` particles, one edge between each neighbour.
Entity* MakeOutline(World& world, int points) {
  Entity* body = CreateEntity(world, 1.0f, 0.5f);
  std::vector<Particle*> ring;
  for (int j = 0; j < points; ++j) ring.push_back(CreateParticle(world, body, 0.0f, 0.0f));
  for (int j = 0; j < points && points > 1; ++j) {
    CreateConstraint(world, body, ring[j], ring[(j + 1) % points], 1.0f);
  }
  return body;
}

TEST(SeparatingAxis, PackedSearchMatchesThePlainOneBitForBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Values that stress rounding and the special cases: zero of either sign, squares that
  // underflow to zero or overflow to infinity, and values that are not numbers.
  const double odd[] = {0.0, -0.0, 1e-170, -1e-170, 1e200,     -1e200,
                        inf, -inf, nan,    3.0e38,  16777217.0};
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> near(-60.0, 60.0);
  std::uniform_int_distribution<int> pick(0, 99);
  const int shapes[][2] = {{4, 4}, {3, 4}, {1, 4}, {5, 7}, {2, 2}, {32, 4}, {33, 4}, {4, 40}};
  World world;
  for (const auto& shape : shapes) {
    for (int round = 0; round < 400; ++round) {
      ResetWorld(world);
      Entity* a = MakeOutline(world, shape[0]);
      Entity* b = MakeOutline(world, shape[1]);
      // Edges drawn the other way round, and an edge that ends on the other body.
      if (round % 3 == 1 && a->constraintCount > 0) std::swap(a->C(1)->p1, a->C(1)->p2);
      if (round % 3 == 2 && b->constraintCount > 0) b->C(1)->p2 = a->P(1);
      for (int k = 1; k <= world.particleCount; ++k) {
        Particle& p = world.particles[k];
        const int roll = pick(random);
        // Mostly overlapping bodies near the origin, so that every axis gets weighed.
        p.p = {near(random), near(random)};
        if (roll < 8) p.p.x = odd[roll % std::size(odd)];
        if (roll >= 90) p.p.y = odd[roll % std::size(odd)];
        if (roll >= 8 && roll < 14 && k > 1) p.p = world.particles[k - 1].p;  // an edge of length 0
        if (roll >= 14 && roll < 18) p.p = {std::nearbyint(p.p.x), std::nearbyint(p.p.y)};
      }
      ExpectSameSearch(*a, *b,
                       std::to_string(shape[0]) + "/" + std::to_string(shape[1]) + " round " +
                           std::to_string(round));
    }
  }
}

TEST(SeparatingAxis, FindsTheShallowestAxisOrASeparatingOne) {
  World world;
  ResetWorld(world);
  // Two 50 px boxes, the second 10 px into the first from the right and 40 px down.
  Entity* a = CreateBox(world, 0, 0, 50, 50, 1, 1, 1, 1);
  Entity* b = CreateBox(world, 40, 40, 90, 90, 1, 1, 1, 1);
  AxisSearch search = FindSeparatingAxis(*a, *b);
  EXPECT_FALSE(search.separated);
  ASSERT_NE(search.best, nullptr);
  EXPECT_DOUBLE_EQ(search.depth, 10.0);
  EXPECT_DOUBLE_EQ(std::fabs(search.normal.x) + std::fabs(search.normal.y), 1.0);

  for (int k = 5; k <= 8; ++k) world.particles[k].p.x += 20.0;
  search = FindSeparatingAxis(*a, *b);
  EXPECT_TRUE(search.separated);
}

}  // namespace
}  // namespace tandem
