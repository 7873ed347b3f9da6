#include <gtest/gtest.h>

#include <cmath>

#include "physics/construction.h"
#include "physics/integration.h"
#include "physics/liquid_box_removal.h"
#include "physics/liquid_step.h"
#include "physics/step_physics.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

struct Liquids : ::testing::Test {
  World world;

  void SetUp() override {
    ResetWorld(world);
    InitWorldEntity(world);
  }

  // A static square container from (0, 0) to (100, 100) holding one liquid particle at (x, y).
  LiquidBox& SquareWithLiquidAt(double x, double y, int32_t radius = 3) {
    Entity* box = CreateBox(world, 0, 0, 100, 100, 0, 1.0, 1.0, 1);
    box->type = "tank";
    UpdateBounds(world);
    LiquidBox* liquid = CreateLiquidBox(world, box, radius, "water", 1);
    liquid->particles[1].p = liquid->particles[1].oldp = {x, y};
    return *liquid;
  }
};

bool Finite(const LiquidParticle& l) {
  return std::isfinite(l.p.x) && std::isfinite(l.p.y) && std::isfinite(l.oldp.x) &&
         std::isfinite(l.oldp.y);
}

TEST_F(Liquids, RepulsionTakesATenthOfTheOverlapFromEachSide) {
  LiquidParticle p, q;
  p.p = {0.0, 0.0};
  q.p = {4.0, 0.0};
  EXPECT_EQ(RepelLiquidParticles(p, q, 3.0), 1);
  EXPECT_DOUBLE_EQ(p.p.x, -0.2);
  EXPECT_DOUBLE_EQ(q.p.x, 4.2);
  EXPECT_EQ(p.p.y, 0.0);

  struct Case {
    Vec2 q;
    int pushed;
  } cases[] = {{{6.0, 0.0}, 0}, {{0.0, 0.0}, 0}, {{5.9, 0.0}, 1}, {{0.0, -1.0}, 1}};
  for (const Case& c : cases) {
    p.p = {0.0, 0.0};
    q.p = c.q;
    EXPECT_EQ(RepelLiquidParticles(p, q, 3.0), c.pushed) << c.q.x << "," << c.q.y;
    if (c.pushed == 0) {
      EXPECT_EQ(p.p, (Vec2{0.0, 0.0}));
    }
  }
}

TEST_F(Liquids, IntegrationIsADampedVerletStep) {
  Entity* box = CreateBox(world, 0, 0, 100, 100, 0, 1.0, 1.0, 1);
  LiquidBox* liquid = CreateLiquidBox(world, box, 3, "water", 1);
  LiquidParticle& l = liquid->particles[1];
  l.p = {10.0, 10.0};
  l.oldp = {8.0, 10.0};
  IntegrateLiquid(world, *liquid, kLiquidDamping);
  // (2 per frame sideways, 0.25 of gravity down) less 5 %.
  EXPECT_DOUBLE_EQ(l.p.x, 10.0 + 2.0 * 0.95);
  EXPECT_DOUBLE_EQ(l.p.y, 10.0 + 0.25 * 0.95);
  EXPECT_EQ(l.oldp, (Vec2{10.0, 10.0}));
}

// A liquid particle nearer than three radii to an edge, or outside it, is put three radii inside,
// in whole pixels.
TEST_F(Liquids, ConfinementPutsLiquidThreeRadiiInsideInWholePixels) {
  struct Case {
    Vec2 at;
    Vec2 expected;
  } cases[] = {
      {{50.0, 50.0}, {50.0, 50.0}},   // well inside
      {{50.0, 120.0}, {50.0, 91.0}},  // below the bottom edge
      {{50.0, 95.0}, {50.0, 91.0}},   // too near it
      {{50.0, 94.6}, {50.0, 90.6}},   // 5.4 from the edge counts as 5: moved by 4
      {{50.0, 91.0}, {50.0, 91.0}},   // exactly three radii: stays
      {{-5.0, -5.0}, {9.0, 9.0}},     // outside a corner: put back by two edges
      {{130.0, 50.0}, {91.0, 50.0}},
  };
  for (const Case& c : cases) {
    SetUp();
    LiquidBox& box = SquareWithLiquidAt(c.at.x, c.at.y);
    ConfineLiquid(box);
    EXPECT_DOUBLE_EQ(box.particles[1].p.x, c.expected.x) << c.at.x << "," << c.at.y;
    EXPECT_DOUBLE_EQ(box.particles[1].p.y, c.expected.y) << c.at.x << "," << c.at.y;
    EXPECT_EQ(box.particles[1].oldp, c.at);
  }
}

// The outline runs in bearing order round the container's centre (clockwise from straight up), so
// the order in which the corners are stored does not matter: every container below holds its
// liquid as the clockwise one does.
TEST_F(Liquids, TheOutlineFollowsTheBearingsWhateverOrderTheCornersAreStoredIn) {
  const struct {
    const char* name;
    Vec2 corners[4];
  } containers[] = {
      {"clockwise", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
      {"counter-clockwise", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}},
      {"crossed", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}},
  };
  const struct {
    Vec2 at, expected;
  } cases[] = {{{50.0, 50.0}, {50.0, 50.0}}, {{50.0, 120.0}, {50.0, 91.0}},
               {{-5.0, -5.0}, {9.0, 9.0}}, {{97.0, 40.0}, {91.0, 40.0}}};
  for (const auto& container : containers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << container.name << " from " << c.at.x << "," << c.at.y);
      SetUp();
      Entity* tank = CreateEntity(world, 0.0f, 1.0f);
      tank->type = "tank";
      for (const Vec2& corner : container.corners) {
        CreateParticle(world, tank, static_cast<float>(corner.x), static_cast<float>(corner.y));
      }
      UpdateBounds(world);
      LiquidBox* liquid = CreateLiquidBox(world, tank, 3, "water", 1);
      liquid->particles[1].p = c.at;
      ConfineLiquid(*liquid);
      EXPECT_DOUBLE_EQ(liquid->particles[1].p.x, c.expected.x);
      EXPECT_DOUBLE_EQ(liquid->particles[1].p.y, c.expected.y);
    }
  }
}

// One liquid frame: integrate, confine, then repel over every ordered pair (l, m), each call seeing
// the positions the previous one left. Two still particles in a still container, radius 3.
TEST_F(Liquids, AFrameConfinesThenRepelsOverEveryOrderedPair) {
  const struct {
    const char* name;
    double aY, bY;                  // start heights of particles 1 and 2 at x = 50
    double aAfter, bAfter;
  } cases[] = {
      // 4 apart: (1, 2) pushes each 0.2 away, then (2, 1) at 4.4 apart each 0.16 more.
      {"four apart in the middle", 48.0, 52.0, 47.64, 52.36},
      // 1 is 5 from the floor and 9.5 from 2: put back to 9 from the floor first, which brings it
      // within 5.5 of 2; (1, 2) then pushes each 0.05 away, (2, 1) at 5.6 apart each 0.04.
      {"pushed in from the floor, then apart", 95.0, 85.5, 91.09, 85.41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    world.gravity = {0.0, 0.0};
    LiquidBox& box = SquareWithLiquidAt(50.0, c.aY);
    ASSERT_TRUE(AddLiquidParticle(world, box, "water"));
    box.particles[2].p = box.particles[2].oldp = {50.0, c.bY};
    StepLiquids(world);
    EXPECT_NEAR(box.particles[1].p.y, c.aAfter, 1e-9);
    EXPECT_NEAR(box.particles[2].p.y, c.bAfter, 1e-9);
    EXPECT_EQ(box.particles[1].p.x, 50.0);
    EXPECT_EQ(box.particles[2].p.x, 50.0);
  }
}

TEST_F(Liquids, AWheelsHubIsNoPartOfItsOutline) {
  Entity* wheel = CreateWheel(world, 200, 200, 60, 12, 1.0, 1.0);
  ASSERT_TRUE(wheel->type.empty());
  UpdateBounds(world);
  LiquidBox* liquid = CreateLiquidBox(world, wheel, 3, "water", 1);
  liquid->particles[1].p = {205.0, 195.0};
  ConfineLiquid(*liquid);
  // Near the hub but far from the rim: nothing to correct.
  EXPECT_EQ(liquid->particles[1].p, (Vec2{205.0, 195.0}));
  liquid->particles[1].p = {300.0, 200.0};
  ConfineLiquid(*liquid);
  EXPECT_LT(liquid->particles[1].p.x, 260.0);
}

TEST_F(Liquids, TheLiquidNeverMovesItsContainer) {
  world.gravity = {0.0, 0.0};
  Entity* box = CreatePoisonBox(world, 100, 100);
  ASSERT_NE(box, nullptr);
  UpdateBounds(world);
  Vec2 before[4];
  for (int k = 1; k <= 4; ++k) before[k - 1] = box->P(k)->p;
  for (int frame = 0; frame < 50; ++frame) StepLiquids(world);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(box->P(k)->p, before[k - 1]);
}

// The poison box falls to the ground and is thrown about; its liquid follows inside it.
TEST_F(Liquids, LiquidFollowsAFallingContainer) {
  CreateHalfSpace(world, 0, 600, 1.0f, 0.0f);
  Entity* box = CreatePoisonBox(world, 100, 100);
  ASSERT_NE(box, nullptr);
  for (int frame = 0; frame < 300; ++frame) {
    if (frame == 150) {
      for (int k = 1; k <= box->particleCount; ++k) box->P(k)->oldp.x -= 4.0;  // a push
    }
    StepPhysics(world);
    StepLiquids(world);
  }
  UpdateBounds(world);
  EXPECT_GT(box->center.y, 500.0);
  const LiquidBox& liquid = world.liquidBoxes[1];
  ASSERT_EQ(liquid.count, 35);
  for (int j = 1; j <= liquid.count; ++j) {
    const Vec2 p = liquid.particles[j].p;
    EXPECT_GT(p.x, box->min.x - 3.0) << j;
    EXPECT_LT(p.x, box->max.x + 3.0) << j;
    EXPECT_GT(p.y, box->min.y - 3.0) << j;
    EXPECT_LT(p.y, box->max.y + 3.0) << j;
  }
  // Repulsion spread the liquid out of its start clump.
  EXPECT_GT(std::fabs(liquid.particles[1].p.x - liquid.particles[2].p.x) +
                std::fabs(liquid.particles[1].p.y - liquid.particles[2].p.y),
            1.0);
}

// Containers of fewer than three outline particles have no outline: their liquid just falls.
TEST_F(Liquids, ContainersWithoutAnOutlineSkipConfinement) {
  Entity* two = CreateEntity(world, 1.0f, 1.0f);
  two->type = "pair";
  CreateParticle(world, two, 10.0f, 10.0f);
  CreateParticle(world, two, 10.0f, 10.0f);  // both at one place
  Entity* empty = CreateEntity(world, 1.0f, 1.0f);
  Entity* wheelLike = CreateEntity(world, 1.0f, 1.0f);  // empty type: 3 particles, 2 on the outline
  for (int k = 0; k < 3; ++k) CreateParticle(world, wheelLike, 50.0f + k, 50.0f);
  UpdateBounds(world);
  ASSERT_NE(CreateLiquidBox(world, two, 3, "water", 20), nullptr);
  ASSERT_NE(CreateLiquidBox(world, empty, 3, "blood", 20), nullptr);
  ASSERT_NE(CreateLiquidBox(world, wheelLike, 3, "fisch", 20), nullptr);
  for (int frame = 0; frame < 400; ++frame) StepLiquids(world);
  for (int k = 1; k <= 3; ++k) {
    const LiquidBox& box = world.liquidBoxes[k];
    for (int j = 1; j <= box.count; ++j) {
      ASSERT_TRUE(Finite(box.particles[j])) << k << "/" << j;
      EXPECT_GT(box.particles[j].p.y, 100.0) << k << "/" << j;  // fell freely
    }
  }
}

// The table's full size: 102 boxes of 500 particles run, and a 103rd box or a 501st particle is
// refused instead of written past the table.
TEST_F(Liquids, AFullLiquidTableRunsAndRefusesMore) {
  world.gravity = {0.0, 0.0};
  for (int k = 0; k < kMaxLiquidBoxes; ++k) {
    Entity* box = CreateBox(world, 100 * (k % 10), 100 * (k / 10), 100 * (k % 10) + 80,
                            100 * (k / 10) + 80, 0, 1.0, 1.0, 1);
    ASSERT_NE(box, nullptr);
    box->type = "tank";
  }
  UpdateBounds(world);
  for (int k = 1; k <= kMaxLiquidBoxes; ++k) {
    ASSERT_NE(CreateLiquidBox(world, &world.entities[k], 1, "water", 600), nullptr) << k;
    EXPECT_EQ(world.liquidBoxes[k].count, kMaxLiquidParticles);
  }
  EXPECT_EQ(CreateLiquidBox(world, &world.entities[1], 1, "water", 1), nullptr);
  EXPECT_FALSE(AddLiquidParticle(world, world.liquidBoxes[1], "water"));
  EXPECT_EQ(world.liquidBoxCount, kMaxLiquidBoxes);
  for (int frame = 0; frame < 3; ++frame) StepLiquids(world);
  RemoveLiquidBox(world, 1);
  StepLiquids(world);
  EXPECT_EQ(world.liquidBoxCount, kMaxLiquidBoxes - 1);
  for (int k = 1; k <= world.liquidBoxCount; ++k) {
    const LiquidBox& box = world.liquidBoxes[k];
    for (int j = 1; j <= box.count; ++j) ASSERT_TRUE(Finite(box.particles[j])) << k << "/" << j;
  }
}

}  // namespace
}  // namespace tandem
