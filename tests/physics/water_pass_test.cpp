#include <gtest/gtest.h>

#include "physics/construction.h"
#include "physics/integration.h"
#include "physics/liquid_step.h"
#include "physics/step_physics.h"
#include "physics/water_pass.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

// A world without gravity with a horizontal water surface at y = 300; the water lies below it.
struct WaterWorld : ::testing::Test {
  World world;
  WaterSpace* water = nullptr;

  void SetUp() override {
    ResetWorld(world);
    InitWorldEntity(world);
    world.gravity = {0.0, 0.0};
    water = CreateWaterSpace(world, 100, 300, 1.0f, 0.0f, 0.0f);
  }

  // A loose particle of a body of mass m, moving by v per frame.
  Particle& Loose(double x, double y, Vec2 v = {}, float m = 1.0f) {
    Entity* e = CreateEntity(world, m, 1.0f);
    Particle* p = CreateParticle(world, e, static_cast<float>(x), static_cast<float>(y));
    p->oldp = p->p - v;
    return *p;
  }
};

TEST_F(WaterWorld, DragTakesATenthOfTheVelocityPerFrame) {
  water->xf = 0.1f;
  Particle& p = Loose(200, 400, {10.0, -20.0});
  ApplyWater(world);
  // oldp stays; the drag moves p back a tenth of the way towards it.
  EXPECT_EQ(p.oldp.x, 190.0);
  EXPECT_EQ(p.p.x, 200.0 - 10.0 * static_cast<double>(0.1f));
  EXPECT_EQ(p.p.y, 400.0 + 20.0 * static_cast<double>(0.1f));

  // Over frames of integration the speed falls by a factor 0.9 per frame.
  Particle& q = Loose(200, 500, {8.0, 0.0});
  Vec2 before = q.p - q.oldp;
  for (int frame = 0; frame < 5; ++frame) {
    StepPhysics(world);
    const Vec2 v = q.p - q.oldp;
    EXPECT_NEAR(v.x, before.x * 0.9, 1e-6) << "frame " << frame;
    before = v;
  }
}

TEST_F(WaterWorld, WithoutDragTheWaterOnlyPushes) {
  water->a = {0.0, -0.05f};
  Particle& at20 = Loose(200, 320);
  Particle& at40 = Loose(300, 340, {3.0, 0.0});
  ApplyWater(world);
  // Lifted 1 pixel at 20 pixels depth, 2 at 40; the sideways speed is kept.
  EXPECT_EQ(at20.p.y, 320.0 + static_cast<double>(-0.05f) * 20.0);
  EXPECT_NEAR(at20.p.y, 319.0, 1e-6);
  EXPECT_NEAR(at40.p.y, 338.0, 1e-6);
  EXPECT_EQ(at40.p.x, 300.0);
  EXPECT_EQ(at40.p.x - at40.oldp.x, 3.0);
}

TEST_F(WaterWorld, OnlyMovableParticlesBelowTheSurfaceAreWet) {
  water->xf = 0.5f;
  water->a = {0.3f, -0.1f};
  Particle& dry = Loose(200, 250, {1.0, 1.0});
  Particle& onSurface = Loose(200, 300, {1.0, 1.0});
  Particle& wet = Loose(200, 310, {1.0, 1.0});
  Particle& still = Loose(200, 310, {1.0, 1.0}, 0.0f);
  Particle* loose = CreateParticle(world, &world.WorldEntity(), 250.0f, 350.0f);
  // A poison box under water: its liquid is not part of the water pass.
  Entity* container = CreatePoisonBox(world, 400, 400);
  ASSERT_NE(container, nullptr);
  const LiquidParticle liquidBefore = world.liquidBoxes[1].particles[1];

  const Vec2 dryBefore = dry.p, surfaceBefore = onSurface.p, stillBefore = still.p;
  ApplyWater(world);

  EXPECT_EQ(dry.p, dryBefore);
  EXPECT_EQ(onSurface.p, surfaceBefore);  // distance 0 is dry
  EXPECT_EQ(still.p, stillBefore);
  EXPECT_EQ(world.liquidBoxes[1].particles[1].p, liquidBefore.p);
  EXPECT_NE(wet.p, (Vec2{200.0, 310.0}));
  ASSERT_EQ(world.wetParticles.size(), 6u);  // wet, the loose one and the poison box's four
  EXPECT_EQ(world.wetParticles[0].particle, &wet);
  EXPECT_EQ(world.wetParticles[1].particle, loose);
  for (const WetParticle& entry : world.wetParticles) {
    EXPECT_EQ(entry.water, water);
    EXPECT_NE(entry.particle->parent->m, 0.0f);
  }

  // The list is rebuilt every frame: out of the water, off the list.
  wet.p = wet.oldp = {200.0, 100.0};
  loose->p = loose->oldp = {200.0, 100.0};
  for (int k = 1; k <= container->particleCount; ++k) container->P(k)->p.y -= 400.0;
  ApplyWater(world);
  EXPECT_TRUE(world.wetParticles.empty());
}

TEST_F(WaterWorld, TwoWatersTreatAParticleTwiceInListOrder) {
  water->a = {0.0, -0.05f};
  WaterSpace* current = CreateWaterSpace(world, 0, 200, 1.0f, 0.0f, 0.0f);
  current->a = {0.1f, 0.0};
  Particle& p = Loose(200, 320);
  ApplyWater(world);
  ASSERT_EQ(world.wetParticles.size(), 2u);
  EXPECT_EQ(world.wetParticles[0].water, water);
  EXPECT_EQ(world.wetParticles[1].water, current);
  // The current sees the depth left after the lift: 320 - 1 - 200.
  EXPECT_NEAR(p.p.x, 200.0 + 0.1 * 119.0, 1e-5);
}

TEST_F(WaterWorld, AWaterSpaceWithoutDirectionIsIgnored) {
  CreateWaterSpace(world, 0, 0, 0.0f, 0.0f, 0.5f)->a = {1.0, 1.0};
  world.waterSpaces.pop_front();  // only the degenerate one
  Particle& p = Loose(10, 10, {1.0, 2.0});
  for (int frame = 0; frame < 200; ++frame) StepPhysics(world);
  EXPECT_TRUE(world.wetParticles.empty());
  EXPECT_EQ(p.p - p.oldp, (Vec2{1.0, 2.0}));
  EXPECT_TRUE(AllPositionsFinite(world));
}

// The depth is taken as a 32-bit float: 0.1 below the surface, a current of 0.5 moves a particle by
// 0.5 x float(0.1).
TEST_F(WaterWorld, TheDepthIsRoundedTo32Bits) {
  water->a = {0.5, 0.0};
  Particle& p = Loose(200, 300);
  p.p = p.oldp = {200.0, 300.1};
  ApplyWater(world);
  EXPECT_EQ(p.p.x, 200.0 + 0.5 * static_cast<double>(static_cast<float>(300.1 - 300.0)));
}

// The water acts once per frame after the sub-steps, on the positions the collisions left: a
// particle that a floor pushes back out of the water in its frame is dry, and on the bed of a
// downward current the water has the last word over the floor.
TEST_F(WaterWorld, TheWaterSeesWhereTheCollisionsLeftAParticle) {
  world.gravity = {0.0, 1.0};
  water->xf = 0.25f;
  // A floor at y = 295, above the water's surface at 300: the water lies inside it.
  CreateHalfSpace(world, 0, 295, 1.0f, 0.0f);
  Particle& falling = Loose(200, 290, {0.0, 20.0});  // integrates to 310.25, 10.25 under water
  StepPhysics(world);
  EXPECT_EQ(falling.p.y, 295.0);
  EXPECT_TRUE(world.wetParticles.empty());

  // A bed at y = 428, 128 under the surface, and a current of 1/128 downwards: a particle resting
  // on the bed is put back on it by the collisions, then pushed 1 pixel into it by the water.
  SetUp();
  world.gravity = {0.0, 1.0};
  water->a = {0.0, 1.0 / 128.0};
  CreateHalfSpace(world, 0, 428, 1.0f, 0.0f);
  Particle& resting = Loose(200, 428);
  StepPhysics(world);
  EXPECT_EQ(resting.p.y, 429.0);
  ASSERT_EQ(world.wetParticles.size(), 1u);
  EXPECT_EQ(world.wetParticles[0].particle, &resting);
  ASSERT_GE(world.contactCount, 1);
  EXPECT_EQ(world.contacts[1].vertex, &resting);
}

// A crate dropped into buoyant water sinks in, then floats up and settles at the surface.
TEST_F(WaterWorld, ACrateFloatsInBuoyantWater) {
  world.gravity = {0.0, 1.0};
  world.waterSpaces.clear();
  CreateWaterSpace(world, 0, 300, 1.0f, 0.0f, 0.05f)->a = {0.0, -0.06f};
  CreateHalfSpace(world, 0, 800, 1.0f, 0.0f);
  Entity* crate = CreateBox(world, 200, 100, 260, 160, 1, 1.0, 1.0, 1);
  double deepest = 0.0;
  for (int frame = 0; frame < 600; ++frame) {
    StepPhysics(world);
    UpdateBounds(world);
    if (crate->center.y > deepest) deepest = crate->center.y;
  }
  EXPECT_GT(deepest, 300.0);               // it went under
  EXPECT_LT(deepest, 770.0);               // but never reached the bottom
  EXPECT_NEAR(crate->center.y, 300.0, 40.0);  // and floats at the surface
  EXPECT_TRUE(AllPositionsFinite(world));
}

}  // namespace
}  // namespace tandem
