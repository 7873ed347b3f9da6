/*
 * Checks how particles move from frame to frame, how constraints pull them together and how bounds
 * and rotations are computed. Velocity is carried as the difference between p and oldp, so tests
 * set it by moving oldp. Integrate, Relax and UpdateBounds are called alone where one stage's
 * arithmetic matters, and StepPhysics where the stages must work together. Several comparisons are
 * exact, which ties them to the order of operations and to the places where values pass through
 * float.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/construction.h"
#include "physics/integration.h"
#include "physics/rotate_point.h"
#include "physics/step_physics.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

class Integration : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld(world);
    body = CreateEntity(world, 1.0f, 0.0f);
  }
  World world;
  Entity* body = nullptr;
};

TEST_F(Integration, FreeParticleFallsByQuarterSteps) {
  Particle* p = CreateParticle(world, body, 10.0f, 100.0f);
  // Gravity adds 0.25 to the speed each frame, so the steps are 0.25, 0.5, 0.75 and 1.
  const double expected[] = {100.25, 100.75, 101.5, 102.5};
  for (double y : expected) {
    StepPhysics(world);
    EXPECT_EQ(p->p.y, y);
    EXPECT_EQ(p->p.x, 10.0);
  }
}

TEST_F(Integration, FallSaturatesAtMaxStep) {
  Particle* p = CreateParticle(world, body, 0.0f, 0.0f);
  double previous = 0.0;
  // At 0.25 more per frame the step reaches 50 after 200 frames, so about half of the run is spent
  // at the limit.
  for (int frame = 1; frame <= 400; ++frame) {
    StepPhysics(world);
    EXPECT_LE(p->p.y - previous, 50.0) << frame;
    previous = p->p.y;
  }
  EXPECT_EQ(p->p.y - p->oldp.y, 50.0);
}

TEST_F(Integration, DampingRemovesAFloatShareOfTheVelocity) {
  world.gravity = {0.0, 0.0};
  Particle* p = CreateParticle(world, body, 0.0f, 0.0f);
  p->oldp = {-4.0, 0.0};
  world.damping = 0.01;
  Integrate(world);
  // The damping factor is narrowed to float before use, and 0.01 is not the same number in both
  // types. A speed of 4 thus loses 4 * 0.01f, and an expectation written in plain doubles would
  // miss the exact result.
  const double keep = 1.0 - static_cast<double>(0.01f);
  EXPECT_EQ(p->p.x, 4.0 - 4.0 * static_cast<double>(0.01f));
  EXPECT_NEAR(p->p.x - p->oldp.x, 4.0 * keep, 1e-12);
}

TEST_F(Integration, StaticParticlesNeverMove) {
  Entity* wall = CreateEntity(world, 0.0f, 0.0f);
  Particle* fixed = CreateParticle(world, wall, 0.0f, 0.0f);
  Particle* loose = CreateParticle(world, body, 10.0f, 0.0f);
  // The constraint takes its length of 10 from the positions at this moment. The loose particle
  // then swings below the fixed one, pulling at it without moving it.
  CreateConstraint(world, &world.WorldEntity(), fixed, loose, 1.0f);
  // A particle without an entity counts as static, so gravity must leave it where it is.
  Particle* orphan = CreateParticle(world, nullptr, 5.0f, 5.0f);
  for (int frame = 0; frame < 50; ++frame) StepPhysics(world);
  EXPECT_EQ(fixed->p, (Vec2{0, 0}));
  EXPECT_EQ(fixed->oldp, (Vec2{0, 0}));
  EXPECT_EQ(orphan->p, (Vec2{5, 5}));
  EXPECT_GT(loose->p.y, 1.0);
  EXPECT_NEAR(Length(loose->p), 10.0, 0.5);
}

TEST_F(Integration, RelaxationCases) {
  struct Case {
    const char* name;
    Vec2 a, b;  // positions at relaxation time (the constraint was made at (0,0)-(10,0))
    float e;
    bool staticA;
    Vec2 wantA, wantB;
  };
  // The share to correct is (length - rest) / length. Stretched from 10 to 20 it is 0.5, so each
  // end moves 20 * 0.5 / 2 = 5. Squeezed to 5 it is -1, and each end moves 2.5 outwards. A static
  // end's half is not handed to the other end, so that row stops at length 15.
  const Case cases[] = {
      {"at rest length", {0, 0}, {10, 0}, 1.0f, false, {0, 0}, {10, 0}},
      {"stiffness zero", {0, 0}, {20, 0}, 0.0f, false, {0, 0}, {20, 0}},
      {"stretched, each end half", {0, 0}, {20, 0}, 1.0f, false, {5, 0}, {15, 0}},
      {"half stiffness", {0, 0}, {20, 0}, 0.5f, false, {2.5, 0}, {17.5, 0}},
      {"static end, other moves only half", {0, 0}, {20, 0}, 1.0f, true, {0, 0}, {15, 0}},
      {"squeezed", {0, 0}, {0, 5}, 1.0f, false, {0, -2.5}, {0, 7.5}},
  };
  for (const Case& c : cases) {
    ResetWorld(world);
    Entity* a = CreateEntity(world, c.staticA ? 0.0f : 1.0f, 0.0f);
    Entity* b = CreateEntity(world, 1.0f, 0.0f);
    Particle* pa = CreateParticle(world, a, 0.0f, 0.0f);
    Particle* pb = CreateParticle(world, b, 10.0f, 0.0f);
    CreateConstraint(world, a, pa, pb, c.e);
    // The positions change only after the constraint exists; otherwise its rest length would
    // follow them and there would be nothing to correct.
    pa->p = c.a;
    pb->p = c.b;
    Relax(world);
    EXPECT_EQ(pa->p, c.wantA) << c.name;
    EXPECT_EQ(pb->p, c.wantB) << c.name;
  }
}

TEST_F(Integration, RelaxationRoundsDifferencesToFloats) {
  Particle* a = CreateParticle(world, body, 0.0f, 0.0f);
  Particle* b = CreateParticle(world, body, 3.0f, 0.0f);
  CreateConstraint(world, body, a, b, 1.0f);
  b->p = {3.1, 0.0};
  Relax(world);
  // The expected values repeat the narrowing step by step: the difference becomes a float first,
  // then the correction share. With 3.1 against a rest length of 3 each end moves by about 0.05,
  // and leaving out either cast could change the last bits.
  const double dx = static_cast<float>(3.1);
  const double dist = dx;
  const double diff = static_cast<float>((dist - 3.0) / dist);
  EXPECT_EQ(a->p.x, dx * diff / 2.0);
  EXPECT_EQ(b->p.x, 3.1 - dx * diff / 2.0);
}

TEST_F(Integration, BoundsFollowTheRegisteredParticlesOnly) {
  CreateParticle(world, body, 0.0f, 0.0f);
  CreateParticle(world, body, 4.0f, -2.0f);
  CreateParticle(world, body, 2.0f, 8.0f);
  // This particle belongs to the world entity, so it must not stretch the body's box or shift its
  // centre.
  CreateParticle(world, &world.WorldEntity(), 1000.0f, 1000.0f);
  Entity* empty = CreateEntity(world, 1.0f, 0.0f);
  empty->center = {7, 7};
  UpdateBounds(world);
  // The mean is written as a sum of thirds, since dividing the total once could round differently
  // and the comparison is exact.
  EXPECT_EQ(body->center, (Vec2{0.0 / 3 + 4.0 / 3 + 2.0 / 3, 0.0 / 3 + -2.0 / 3 + 8.0 / 3}));
  EXPECT_EQ(body->min, (Vec2{0, -2}));
  EXPECT_EQ(body->max, (Vec2{4, 8}));
  // An entity without particles keeps its old centre instead of dividing by zero.
  EXPECT_EQ(empty->center, (Vec2{7, 7}));
}

TEST(RotatePoint, AnglesAreBroughtIntoOneTurn) {
  struct Case {
    double degrees;
    Vec2 want;
  };
  for (const Case& c : {Case{90, {0, 1}}, Case{450, {0, 1}}, Case{-270, {0, 1}}, Case{180, {-1, 0}},
                        Case{-90, {0, -1}}, Case{720, {1, 0}}, Case{3600090, {0, 1}}}) {
    const Vec2 r = RotatePoint(1, 0, 0, 0, c.degrees);
    EXPECT_NEAR(r.x, c.want.x, 1e-9) << c.degrees;
    EXPECT_NEAR(r.y, c.want.y, 1e-9) << c.degrees;
  }
  // Equal results to the last bit mean that whole turns are taken off the angle before it is used.
  // An infinite angle has no remainder, so the point comes back unrotated.
  EXPECT_EQ(RotatePoint(1, 0, 0, 0, 450), RotatePoint(1, 0, 0, 0, 90));
  EXPECT_EQ(RotatePoint(3, 4, 1, 1, 0), (Vec2{3, 4}));
  EXPECT_EQ(RotatePoint(3, 4, 1, 1, INFINITY), (Vec2{3, 4}));
}

TEST_F(Integration, SpinningWheelRollsOverTheGround) {
  ResetWorld(world);
  CreateHalfSpace(world, 0, 300, 1.0f, 0.0f);
  Entity* wheel = CreateWheel(world, 0, 260, 40, 12, 1.0, 1.0);
  // The spin starts at 0 so that the wheel can settle first; its rim at 260 + 40 just meets the
  // ground at 300. The distance rolled is then measured from the settled centre.
  AddSpin(world, wheel, 0.0f);
  for (int frame = 0; frame < 60; ++frame) StepPhysics(world);
  const double settledX = wheel->center.x;
  world.spins.back().speed = 0.5f;
  for (int frame = 0; frame < 300; ++frame) StepPhysics(world);
  // Turning clockwise on screen rolls the wheel to the right.
  EXPECT_GT(wheel->center.x - settledX, 50.0);
  EXPECT_NEAR(wheel->center.y, 260.0, 3.0);
  EXPECT_TRUE(AllPositionsFinite(world));
}

}  // namespace
}  // namespace tandem
