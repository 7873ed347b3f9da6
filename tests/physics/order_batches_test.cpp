/*
 * Checks that work split into batches gives the same result as doing it one item at a time in slot
 * order. The first test pins the batch numbers for small hand-made lists. The other two build a
 * random world twice from one seed, run one copy in slot order and the other in batches with each
 * kernel the processor supports, and compare the positions bit for bit. This relies on the seed
 * fixing the random draws, so both copies must be built by the same calls in the same order.
 */
#include "physics/order_batches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "physics/construction.h"
#include "physics/entity_collision.h"
#include "physics/friction_pass.h"
#include "physics/integration.h"
#include "physics/relax_batches.h"
#include "bit_pattern.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

// An item's batch is one more than the highest batch among earlier items that share a particle
// with it, or 0 if there are none. In the box case {2, 4} meets 2 in batch 2 and 4 in batch 3, so
// it goes to 4. {3, 1} meets 1 in batch 3 and joins it there, since the two share nothing.
TEST(OrderBatches, EachItemFollowsTheLastItemThatSharesAParticle) {
  struct Case {
    const char* what;
    std::vector<std::vector<int32_t>> items;
    std::vector<int32_t> batches;
  };
  const Case cases[] = {
      {"apart", {{1, 2}, {3, 4}, {5, 6}}, {0, 0, 0}},
      {"chain", {{1, 2}, {2, 3}, {3, 4}}, {0, 1, 2}},
      {"a box and its braces", {{4, 3}, {3, 2}, {2, 1}, {1, 4}, {2, 4}, {3, 1}}, {0, 1, 2, 3, 4, 4}},
      {"late item fills an early gap", {{1, 2}, {2, 3}, {3, 4}, {5, 6}}, {0, 1, 2, 0}},
      {"a repeated particle", {{1, 1}, {1, 2}, {7, 7, 7}}, {0, 1, 0}},
      {"follows the latest of several", {{1, 2}, {2, 3}, {3, 4}, {1, 4, 9}}, {0, 1, 2, 3}},
  };
  OrderBatches order;
  for (const Case& c : cases) {
    // One object serves all the cases, so Clear must forget the particles of the case before;
    // otherwise the next list would not start at batch 0. The slots used here go up to 9.
    order.Clear(10);
    std::vector<int32_t> got;
    for (const auto& slots : c.items) {
      got.push_back(order.Place(slots.data(), static_cast<int>(slots.size())));
    }
    EXPECT_EQ(got, c.batches) << c.what;
    EXPECT_EQ(order.Count(), c.batches.empty() ? 0 : *std::max_element(got.begin(), got.end()) + 1);
  }
}

using testing::Bits;

// Compares bits because == would call 0.0 and -0.0 equal and a NaN different from itself. A failed
// ASSERT leaves only this helper; the calling test goes on.
void ExpectSameParticles(const World& want, const World& got, const std::string& what) {
  ASSERT_EQ(want.particleCount, got.particleCount);
  for (int k = 1; k <= want.particleCount; ++k) {
    const Particle& a = want.particles[k];
    const Particle& b = got.particles[k];
    ASSERT_EQ(Bits(a.p.x), Bits(b.p.x)) << what << ", particle " << k;
    ASSERT_EQ(Bits(a.p.y), Bits(b.p.y)) << what << ", particle " << k;
  }
}

constexpr double kOdd[] = {0.0, -0.0, 1e-170, -1e-170, 1e200, -1e200, 3.0e38, 16777217.0,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};

// Three bodies (one static) of a few particles at random places: close together, often on one
// spot, now and then at a value that stresses rounding or is not a number.
std::vector<Particle*> MakeParticles(World& world, std::mt19937_64& random, bool odd,
                                     int perBody = 12) {
  std::uniform_real_distribution<double> near(-20.0, 20.0);
  std::uniform_int_distribution<int> pick(0, 99);
  const float masses[] = {0.0f, 1.0f, 3.0f};
  const float frictions[] = {0.4f, 1.0f, 0.7f};
  std::vector<Particle*> particles;
  for (int body = 0; body < 3; ++body) {
    Entity* entity = CreateEntity(world, masses[body], frictions[body]);
    for (int j = 0; j < perBody; ++j) {
      Particle* p = CreateParticle(world, entity, 0.0f, 0.0f);
      // The braces fix the order of the draws, x before y; as arguments of a function call they
      // could be drawn in either order, and a seed would no longer mean one world.
      p->p = {near(random), near(random)};
      p->oldp = {p->p.x + near(random) / 8, p->p.y + near(random) / 8};
      const int roll = pick(random);
      // The spot may come from the previous body, so particles of different bodies can coincide.
      // Only p is copied; oldp stays near the first spot, so the two still differ in their last
      // movement.
      if (roll < 10 && !particles.empty()) p->p = particles.back()->p;
      // Roll 97, for example, picks index 7: 16777217.0, the first whole number a 32-bit float
      // cannot hold.
      if (odd && roll >= 96) p->p.x = kOdd[static_cast<size_t>(roll) % std::size(kOdd)];
      particles.push_back(p);
    }
  }
  return particles;
}

// The kernels this processor runs, and nullptr for one at a time.
template <typename Kernel>
std::vector<Kernel> WithKernels(Kernel sse2, Kernel avx, Kernel avx512 = nullptr) {
  // The position in this list is the kernel number in failure messages, so 0 means one at a time.
  std::vector<Kernel> kernels{nullptr};
#if defined(__SSE2__)
  kernels.push_back(sse2);
#endif
#if defined(TANDEM_AVX_KERNEL)
  // Being compiled in is not enough: a kernel whose instructions the processor lacks would crash
  // the run, so the processor is asked first.
  if (__builtin_cpu_supports("avx")) kernels.push_back(avx);
  if (avx512 != nullptr && __builtin_cpu_supports("avx512f")) kernels.push_back(avx512);
#else
  (void)avx;
  (void)avx512;
#endif
  return kernels;
}

// The world for the relaxation: random constraints among the particles (some from a particle
// to itself, some across bodies). A wide world has enough particles for batches that fill eight
// lanes.
void BuildRelaxWorld(World& world, uint64_t seed, bool odd) {
  ResetWorld(world);
  std::mt19937_64 random(seed);
  const bool wide = seed % 3 == 0;
  const std::vector<Particle*> particles = MakeParticles(world, random, odd, wide ? 80 : 12);
  std::uniform_int_distribution<size_t> any(0, particles.size() - 1);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // A wide world tries 200 constraints among 240 particles, the others 70 among 36, where shared
  // particles force many more small batches.
  for (int k = 0; k < (wide ? 200 : 70); ++k) {
    Particle* p1 = particles[any(random)];
    Particle* p2 = particles[any(random)];
    Constraint* c = CreateConstraint(world, p1->parent, p1, p2, unit(random));
    // A length unrelated to the particles' distance gives the relaxation something to pull or
    // push.
    if (c != nullptr && k % 7 == 0) c->length = unit(random) * 30.0f;
  }
}

TEST(OrderBatches, RelaxationByPlanMatchesSlotOrderBitForBit) {
  const auto kernels = WithKernels<RelaxKernel>(RelaxLanesSse2, RelaxLanesAvx, RelaxLanesAvx512);
  auto want = std::make_unique<World>();
  auto got = std::make_unique<World>();
  for (uint64_t seed = 1; seed <= 120; ++seed) {
    const bool odd = seed % 4 == 0;
    BuildRelaxWorld(*want, seed, odd);
    for (int pass = 0; pass < 3; ++pass) RelaxInSlotOrder(*want);
    for (size_t kind = 0; kind < kernels.size(); ++kind) {
      BuildRelaxWorld(*got, seed, odd);
      // One plan serves all three passes, since no constraint is added between them. The world is
      // rebuilt for each kernel because the passes move its particles.
      PlanRelax(*got);
      for (int pass = 0; pass < 3; ++pass) RelaxByPlanWith(*got, kernels[kind]);
      ExpectSameParticles(*want, *got, "seed " + std::to_string(seed) + " kernel " +
                                           std::to_string(kind));
    }
  }
}

// Adds a few random contacts: body contacts between any particles (a particle may stand in two
// roles), body contacts without an edge, and half-space contacts.
void AddContacts(World& world, std::mt19937_64& random, int count) {
  std::uniform_int_distribution<int32_t> any(1, world.particleCount);
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_real_distribution<double> push(-3.0, 3.0);
  for (int k = 0; k < count; ++k) {
    // The draws depend on the particle count but not on positions, so both worlds get the same
    // contacts even after their positions differ. All three are drawn whether or not the roll uses
    // them.
    Particle* e1 = &world.particles[any(random)];
    Particle* e2 = &world.particles[any(random)];
    Particle* v = &world.particles[any(random)];
    const int roll = pick(random);
    if (roll < 15) {
      CreateContact(world, nullptr, nullptr, v, {push(random), push(random)}, kHalfSpaceContact);
    } else if (roll < 18) {
      CreateContact(world, nullptr, e2, v, {push(random), push(random)});
    } else {
      CreateContact(world, e1, e2, v, {push(random), push(random)});
    }
  }
}

// A frame's worth of friction passes, with new contacts before each: the plan places the new
// ones behind the old. A wide world has enough particles for batches that fill eight lanes.
void RunFriction(World& world, uint64_t seed, bool odd, FrictionKernel kernel, bool reference) {
  ResetWorld(world);
  std::mt19937_64 random(seed);
  const bool wide = seed % 3 == 0;
  MakeParticles(world, random, odd, wide ? 80 : 12);
  for (int substep = 0; substep < 4; ++substep) {
    AddContacts(world, random, wide ? 40 : 12);
    if (reference) {
      ApplyFrictionInSlotOrder(world);
    } else {
      ApplyFrictionWith(world, kernel);
    }
  }
}

TEST(OrderBatches, FrictionInBatchesMatchesSlotOrderBitForBit) {
  const auto kernels = WithKernels<FrictionKernel>(FrictionLanesSse2, FrictionLanesAvx,
                                                  FrictionLanesAvx512);
  auto want = std::make_unique<World>();
  auto got = std::make_unique<World>();
  for (uint64_t seed = 1; seed <= 120; ++seed) {
    const bool odd = seed % 4 == 0;
    RunFriction(*want, seed, odd, nullptr, true);
    for (size_t kind = 0; kind < kernels.size(); ++kind) {
      RunFriction(*got, seed, odd, kernels[kind], false);
      ExpectSameParticles(*want, *got, "seed " + std::to_string(seed) + " kernel " +
                                           std::to_string(kind));
      // The ids must agree as well as the positions, so a batched pass may not leave a contact in
      // another state than the slot order does.
      for (int k = 1; k <= want->contactCount; ++k) {
        ASSERT_EQ(want->contacts[k].id, got->contacts[k].id) << "contact " << k;
      }
    }
  }
}

}  // namespace
}  // namespace tandem
