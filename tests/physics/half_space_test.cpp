/*
 * Checks how particles are pushed out of half-spaces, which are solid on one side of an endless
 * line. CollideHalfSpaces moves a sunken particle back, marks it as touching and records a
 * contact, which friction then uses within StepPhysics. The early tests call that one pass
 * directly and compare exact positions; the later ones run whole frames to check sliding and rest.
 * The fixture supplies a floor at y = 100 and a movable body without friction.
 */
#include <gtest/gtest.h>

#include "physics/construction.h"
#include "physics/entity_collision.h"
#include "physics/half_space_collision.h"
#include "physics/step_physics.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

class HalfSpaceCollision : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld(world);
    body = CreateEntity(world, 1.0f, 0.0f);
    // The direction (1, 0) has its solid side on the right hand, which is down on a screen with y
    // growing downwards. By the same rule (0, 1) makes a wall that is solid towards negative x.
    CreateHalfSpace(world, 0, 100, 1.0f, 0.0f);  // floor: solid below y = 100
  }
  World world;
  Entity* body = nullptr;
};

TEST_F(HalfSpaceCollision, PushOutIsCappedAtTenPixelsPerSubStep) {
  struct Case {
    double depth;
    std::vector<double> yAfterEachPass;
  };
  // At depth 25 the particle starts at 125 and needs three passes: 115, 105, then the remaining 5
  // to 100. Depth 0 counts as outside and leaves neither contact nor mark.
  const Case cases[] = {
      {3.0, {100.0, 100.0}},
      {25.0, {115.0, 105.0, 100.0, 100.0}},
      {10.0, {100.0}},
      {0.0, {100.0}},
      {-4.0, {96.0}},
  };
  for (const Case& c : cases) {
    SetUp();
    Particle* p = CreateParticle(world, body, 5000.0f, static_cast<float>(100.0 + c.depth));
    for (double want : c.yAfterEachPass) {
      CollideHalfSpaces(world);
      EXPECT_EQ(p->p.y, want) << c.depth;
      EXPECT_EQ(p->p.x, 5000.0) << c.depth;
    }
    const bool inside = c.depth > 0.0;
    // Repeated passes over the same particle must not add contacts, so even three pushes leave one
    // entry.
    EXPECT_EQ(world.contactCount, inside ? 1 : 0) << c.depth;
    EXPECT_EQ(p->touching, inside ? 1 : 0) << c.depth;
  }
}

TEST_F(HalfSpaceCollision, ContactRecordsThePushAndTheVelocity) {
  Particle* p = CreateParticle(world, body, 0.0f, 103.0f);
  p->oldp = {-4.0, 100.0};
  CollideHalfSpaces(world);
  ASSERT_EQ(world.contactCount, 1);
  const Contact& c = world.contacts[1];
  EXPECT_EQ(c.kind, kHalfSpaceContact);
  EXPECT_EQ(c.vertex, p);
  EXPECT_EQ(c.edge1, nullptr);
  // The separation points into the floor, against the push that moved the particle up by 3.
  EXPECT_EQ(c.separation, (Vec2{0.0, 3.0}));
  EXPECT_EQ(c.speed, 4.0f);  // after the push only the sliding is left
  EXPECT_EQ(c.impact, 0.0f);
  EXPECT_EQ(c.id, 1);
}

// The particle sits 50 px deep in the floor, but its body has mass 0, so it gets neither a push
// nor a contact.
TEST_F(HalfSpaceCollision, StaticParticlesAreNeverPushed) {
  Entity* wall = CreateEntity(world, 0.0f, 0.0f);
  Particle* p = CreateParticle(world, wall, 0.0f, 150.0f);
  CollideHalfSpaces(world);
  EXPECT_EQ(p->p.y, 150.0);
  EXPECT_EQ(world.contactCount, 0);
}

// The floor was created first, so it lifts the particle by 4 and records the contact. The wall
// then moves it right by 2, but the vertex already has an entry and the floor's separation stays.
TEST_F(HalfSpaceCollision, TwoHalfSpacesPushInListOrderButMakeOneContact) {
  CreateHalfSpace(world, 0, 0, 0.0f, 1.0f);  // left wall: solid where x < 0
  Particle* p = CreateParticle(world, body, -2.0f, 104.0f);
  CollideHalfSpaces(world);
  EXPECT_EQ(p->p, (Vec2{0.0, 100.0}));
  EXPECT_EQ(world.contactCount, 1);
  EXPECT_EQ(world.contacts[1].separation, (Vec2{0.0, 4.0}));
}

// A zero direction has no normal, and dividing by its length would spread non-finite positions.
// The real floor must still stop the particle.
TEST_F(HalfSpaceCollision, ZeroDirectionHalfSpaceIsIgnored) {
  CreateHalfSpace(world, 0, 0, 0.0f, 0.0f);
  Particle* p = CreateParticle(world, body, 5.0f, 50.0f);
  for (int frame = 0; frame < 100; ++frame) StepPhysics(world);
  EXPECT_TRUE(AllPositionsFinite(world));
  EXPECT_EQ(p->p.y, 100.0);
}

// Friction against a floor takes at most f per frame off the sliding speed and never adds to it.
TEST_F(HalfSpaceCollision, SlidingParticleSlowsByItsFrictionPerFrameAndStops) {
  struct Case {
    double speed;
    std::vector<double> speedAfterEachFrame;
  };
  // With f = 1.25, a speed of 3 becomes 1.75, then 0.5, then 0 rather than -0.75. The numbers are
  // exact in binary, so the speeds can be compared for equality.
  const Case cases[] = {
      {2.5, {1.25, 0.0, 0.0}},
      {3.0, {1.75, 0.5, 0.0, 0.0}},
      {-2.5, {-1.25, 0.0, 0.0}},
      {0.5, {0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SetUp();
    body->f = 1.25f;
    Particle* p = CreateParticle(world, body, 0.0f, 100.0f);
    // Speed is not stored: it is the distance from oldp to p, so moving oldp back starts the
    // slide.
    p->oldp = {-c.speed, 100.0};
    for (double want : c.speedAfterEachFrame) {
      StepPhysics(world);
      EXPECT_EQ(p->p.x - p->oldp.x, want) << c.speed;
      EXPECT_EQ(p->p.y, 100.0) << c.speed;
    }
  }
}

TEST_F(HalfSpaceCollision, BoxAtRestOnAFloorStaysAtRest) {
  Entity* box = CreateBox(world, 100, 50, 150, 100, 1, 1.0, 1.0, 1);
  for (int frame = 0; frame < 500; ++frame) StepPhysics(world);
  const double xs[] = {100, 150, 150, 100};
  const double ys[] = {50, 50, 100, 100};
  // The top sags by a fraction of a pixel under gravity; nothing slides.
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(box->P(k)->p.x, xs[k - 1], 1e-4) << k;
    EXPECT_NEAR(box->P(k)->p.y, ys[k - 1], 1e-2) << k;
    // The difference between p and oldp is the speed per frame, so this catches a box that still
    // jitters inside the position tolerances.
    EXPECT_LT(Length(box->P(k)->p - box->P(k)->oldp), 1e-4) << k;
  }
}

}  // namespace
}  // namespace tandem
