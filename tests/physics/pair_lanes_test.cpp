#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "physics/construction.h"
#include "physics/step_physics.h"
#include "bit_pattern.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

using testing::Bits;

// Everything a frame leaves that the pair lanes could change: positions, marks and contacts.
void ExpectSameFrame(const World& want, const World& got, const std::string& what) {
  ASSERT_EQ(want.particleCount, got.particleCount) << what;
  for (int k = 1; k <= want.particleCount; ++k) {
    const Particle& a = want.particles[k];
    const Particle& b = got.particles[k];
    ASSERT_EQ(Bits(a.p.x), Bits(b.p.x)) << what << ", particle " << k;
    ASSERT_EQ(Bits(a.p.y), Bits(b.p.y)) << what << ", particle " << k;
    ASSERT_EQ(a.touching, b.touching) << what << ", particle " << k;
  }
  ASSERT_EQ(want.contactCount, got.contactCount) << what;
  const auto slot = [](const World& world, const Particle* p) {
    return p == nullptr ? -1 : SlotOf(world, p);
  };
  for (int k = 1; k <= want.contactCount; ++k) {
    const Contact& a = want.contacts[k];
    const Contact& b = got.contacts[k];
    ASSERT_EQ(a.kind, b.kind) << what << ", contact " << k;
    ASSERT_EQ(slot(want, a.vertex), slot(got, b.vertex)) << what << ", contact " << k;
    ASSERT_EQ(slot(want, a.edge1), slot(got, b.edge1)) << what << ", contact " << k;
    ASSERT_EQ(slot(want, a.edge2), slot(got, b.edge2)) << what << ", contact " << k;
    ASSERT_EQ(Bits(a.separation.x), Bits(b.separation.x)) << what << ", contact " << k;
    ASSERT_EQ(Bits(a.separation.y), Bits(b.separation.y)) << what << ", contact " << k;
    ASSERT_EQ(Bits(a.speed), Bits(b.speed)) << what << ", contact " << k;
    ASSERT_EQ(Bits(a.impact), Bits(b.impact)) << what << ", contact " << k;
  }
  ASSERT_EQ(want.nextContactId, got.nextContactId) << what;
}

// Boxes of many sizes dropped into each other in a walled room, a few static, a few wheels and
// bare outlines among them (which take the one-at-a-time path), some boxes whose edges or
// points belong to another body, so that the roles of the two bodies and the masses come from
// elsewhere, and with `odd` a few points at places that stress rounding or are not numbers.
void BuildJumble(World& world, uint64_t seed, int boxes, bool odd) {
  ResetWorld(world);
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> place(-300, 300);
  std::uniform_int_distribution<int> size(2, 60);
  std::uniform_int_distribution<int> pick(0, 99);
  CreateHalfSpace(world, 0, 320, 1.0f, 0.0f);
  CreateHalfSpace(world, -330, 0, 0.0f, 1.0f);
  CreateHalfSpace(world, 330, 0, 0.0f, -1.0f);
  Entity* last = nullptr;
  for (int i = 0; i < boxes; ++i) {
    const int x = place(random) / 2;
    const int y = place(random) / 2;
    const int roll = pick(random);
    if (roll < 5) {
      CreateWheel(world, x, y, size(random) / 2 + 5, 8, 0.7, 1.0);
      continue;
    }
    const int w = size(random);
    const int h = roll < 10 ? 0 : size(random);  // a box of no height has edges of no length
    Entity* box = CreateBox(world, x, y, x + w, y + h, roll < 15 ? 0 : 1 + roll % 3,
                            0.2 + (roll % 5) * 0.2, 1.0, 1);
    if (box == nullptr) break;
    if (last != nullptr && roll >= 90) box->C(1 + roll % 4)->parent = last;
    if (last != nullptr && roll >= 85 && roll < 90) box->P(1 + roll % 4)->parent = last;
    if (odd && roll >= 80 && roll < 85) {
      constexpr double kOdd[] = {1e-170, -1e200, 3.0e38, 16777217.0,
                                 std::numeric_limits<double>::quiet_NaN()};
      box->P(1 + roll % 4)->p.x = kOdd[roll % 5];
    }
    last = box;
  }
}

TEST(PairLanes, BoxPairsSideBySideMatchOneAtATimeBitForBit) {
  auto want = std::make_unique<World>();
  auto got = std::make_unique<World>();
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    const bool odd = seed % 4 == 0;
    BuildJumble(*want, seed, 90, odd);
    BuildJumble(*got, seed, 90, odd);
    want->pairLanes = false;
    for (int frame = 1; frame <= 60; ++frame) {
      StepPhysics(*want);
      StepPhysics(*got);
      ExpectSameFrame(*want, *got, "seed " + std::to_string(seed) + " frame " +
                                       std::to_string(frame));
    }
  }
}

// So many boxes pressed into each other that the contact table fills within a sub-step.
TEST(PairLanes, AFullContactTableMatchesOneAtATime) {
  auto want = std::make_unique<World>();
  auto got = std::make_unique<World>();
  for (World* world : {want.get(), got.get()}) {
    ResetWorld(*world);
    CreateHalfSpace(*world, 0, 1500, 1.0f, 0.0f);
    for (int i = 0; i < 1600; ++i) {
      const int x = (i % 40) * 40;
      const int y = (i / 40) * 37;
      CreateBox(*world, x, y, x + 50, y + 50, 1, 0.4, 1.0, 1);
    }
  }
  want->pairLanes = false;
  bool filled = false;
  for (int frame = 1; frame <= 4; ++frame) {
    StepPhysics(*want);
    StepPhysics(*got);
    ExpectSameFrame(*want, *got, "frame " + std::to_string(frame));
    filled = filled || want->contactCount == kMaxContacts;
  }
  EXPECT_TRUE(filled);
}

}  // namespace
}  // namespace tandem
