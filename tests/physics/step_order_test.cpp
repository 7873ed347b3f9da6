#include <gtest/gtest.h>

#include "physics/construction.h"
#include "physics/entity_collision.h"
#include "physics/integration.h"
#include "physics/step_physics.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

// The order of the work inside a physics step and the shares of unequal masses: each of these
// fails when two steps trade places or two masses trade roles.
class StepOrder : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorld(world); }
  World world;
};

// A heavy edge body (mass 3) hit by a light vertex body (mass 1): the light one takes three
// quarters of the push.
TEST_F(StepOrder, CollisionPushIsSharedByTheOtherBodysMass) {
  Entity* heavy = CreateBox(world, 0, 0, 50, 50, 3, 1, 1, 1);
  Entity* light = CreateBox(world, 48, 10, 98, 60, 1, 1, 1, 1);
  UpdateBounds(world);
  ASSERT_EQ(Collide(world, *heavy, *light), 1);
  const double t = static_cast<float>(0.8);
  EXPECT_EQ(light->P(1)->p, (Vec2{48.0 + 2.0 * 0.75, 10.0}));
  EXPECT_EQ(heavy->P(3)->p, (Vec2{50.0 - 2.0 * (1.0 - t) * 0.25, 50.0}));
  EXPECT_EQ(heavy->P(2)->p, (Vec2{50.0 - 2.0 * t * 0.25, 0.0}));
}

// Friction between a light slider (mass 1) and a heavy ground (mass 3): the ground's edge moves by
// half the friction, the slider by three times it.
TEST_F(StepOrder, FrictionIsSharedByTheOtherBodysMass) {
  Entity* ground = CreateEntity(world, 3.0f, 1.0f);
  Particle* e1 = CreateParticle(world, ground, 0.0f, 100.0f);
  Particle* e2 = CreateParticle(world, ground, 100.0f, 100.0f);
  Entity* slider = CreateEntity(world, 1.0f, 1.0f);
  Particle* v = CreateParticle(world, slider, 50.0f, 100.0f);
  v->oldp = {49.0, 100.0};
  CreateContact(world, e1, e2, v, {0.0, -20.0});
  ApplyFriction(world);
  const double fr = -1.0 * -1.0 / 3.0;  // capped at a third of the sliding speed
  EXPECT_EQ(e1->p.x, fr * 0.5);
  EXPECT_EQ(e2->p.x, 100.0 + fr * 0.5);
  EXPECT_EQ(v->p.x, 50.0 - fr * 2.0 * 1.5);
}

// The broad phase of the first sub-step clears the touching marks after that sub-step's half-space
// pass: a particle pushed out only in the first sub-step ends unmarked, one still pushed in the
// second sub-step (pushes are capped at 10 px) ends marked.
TEST_F(StepOrder, TouchingMarksAreClearedOnceAfterTheFirstHalfSpacePass) {
  struct Case {
    double depth;  // how far the frame's move carries the particle into the floor
    int touching;
  };
  const Case cases[] = {{2.25, 0}, {15.25, 1}};
  for (const Case& c : cases) {
    SetUp();
    CreateHalfSpace(world, 0, 0, 1.0f, 0.0f);
    Particle* p = CreateParticle(world, &world.WorldEntity(), 0.0f, -1.0f);
    p->oldp = {0.0, -1.0 - (c.depth - 1.0 - 0.25)};
    StepPhysics(world);
    EXPECT_EQ(p->p.y, 0.0) << c.depth;
    EXPECT_EQ(p->touching, c.touching) << c.depth;
    EXPECT_EQ(world.contactCount, 1) << c.depth;
  }
}

// Relaxation comes before the half-space pass in each sub-step, so a constraint cannot leave a
// particle inside the floor at the end of the step.
TEST_F(StepOrder, HalfSpacesHaveTheLastWordInASubStep) {
  world.substeps = 1;
  world.gravity = {0.0, 0.0};
  CreateHalfSpace(world, 0, 0, 1.0f, 0.0f);
  Particle* top = CreateParticle(world, &world.WorldEntity(), 0.0f, -40.0f);
  Particle* bottom = CreateParticle(world, &world.WorldEntity(), 0.0f, -1.0f);
  Constraint* strut = CreateConstraint(world, &world.WorldEntity(), top, bottom, 1.0f);
  strut->length = 60.0f;  // compressed: it pushes the bottom particle 10.5 px into the floor
  StepPhysics(world);
  EXPECT_LE(bottom->p.y, 0.0);
  EXPECT_GT(bottom->p.y, -0.001);
  EXPECT_LT(top->p.y, -50.0);
}

// Damping slows the move before the 50 px cap: a damped 100 px move still ends at the cap.
TEST_F(StepOrder, DampingComesBeforeTheMaxStepCap) {
  world.gravity = {0.0, 0.0};
  world.damping = 0.01;
  Particle* p = CreateParticle(world, &world.WorldEntity(), 0.0f, 0.0f);
  p->oldp = {-100.0, 0.0};
  Integrate(world);
  EXPECT_NEAR(p->p.x, 50.0, 1e-6);
}

// A body contact records the relative speed and, as impact, the relative velocity scaled by its
// part along the push.
TEST_F(StepOrder, BodyContactImpactIsScaledByTheSpeedAlongThePush) {
  Entity* a = CreateBox(world, 0, 0, 50, 50, 1, 1, 1, 1);
  Entity* b = CreateBox(world, 48, 10, 98, 60, 1, 1, 1, 1);
  for (int k = 1; k <= 4; ++k) b->P(k)->oldp = b->P(k)->p - Vec2{-3.0, 4.0};
  UpdateBounds(world);
  ASSERT_EQ(Collide(world, *a, *b), 1);
  EXPECT_EQ(world.contacts[1].speed, 5.0f);
  EXPECT_EQ(world.contacts[1].impact, 15.0f);
}

// The hit edge is the first edge of the body whose ends both lie at the vertex's depth within
// 0.001 px. The top of this ground is two edges, the first tilted by 0.04 px: a vertex on the flat
// second part is pushed by the flat edge, and the tilted one is too far off to take the contact.
TEST_F(StepOrder, EdgeMatchToleranceIsAThousandthOfAPixel) {
  Entity* ground = CreateEntity(world, 1.0f, 1.0f);
  Particle* g1 = CreateParticle(world, ground, 0.0f, 100.04f);
  Particle* g2 = CreateParticle(world, ground, 50.0f, 100.0f);
  Particle* g3 = CreateParticle(world, ground, 100.0f, 100.0f);
  Particle* g4 = CreateParticle(world, ground, 100.0f, 150.0f);
  Particle* g5 = CreateParticle(world, ground, 0.0f, 150.0f);
  CreateConstraint(world, ground, g1, g2, 1.0f);
  CreateConstraint(world, ground, g2, g3, 1.0f);
  CreateConstraint(world, ground, g3, g4, 1.0f);
  CreateConstraint(world, ground, g4, g5, 1.0f);
  CreateConstraint(world, ground, g5, g1, 1.0f);
  Entity* diamond = CreateEntity(world, 1.0f, 1.0f);
  Particle* tip = CreateParticle(world, diamond, 75.0f, 101.0f);
  Particle* d2 = CreateParticle(world, diamond, 65.0f, 91.0f);
  Particle* d3 = CreateParticle(world, diamond, 75.0f, 81.0f);
  Particle* d4 = CreateParticle(world, diamond, 85.0f, 91.0f);
  CreateConstraint(world, diamond, tip, d2, 1.0f);
  CreateConstraint(world, diamond, d2, d3, 1.0f);
  CreateConstraint(world, diamond, d3, d4, 1.0f);
  CreateConstraint(world, diamond, d4, tip, 1.0f);
  UpdateBounds(world);
  ASSERT_EQ(Collide(world, *ground, *diamond), 1);
  ASSERT_EQ(world.contactCount, 1);
  auto name = [&](const Particle* p) {
    return p == g1 ? "g1" : p == g2 ? "g2" : p == g3 ? "g3" : p == g4 ? "g4" : p == g5 ? "g5" : "other";
  };
  EXPECT_EQ(world.contacts[1].vertex, tip);
  EXPECT_STREQ(name(world.contacts[1].edge1), "g2");
  EXPECT_STREQ(name(world.contacts[1].edge2), "g3");
}

}  // namespace
}  // namespace tandem
