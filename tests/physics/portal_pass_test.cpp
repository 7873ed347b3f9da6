#include <gtest/gtest.h>

#include "physics/construction.h"
#include "physics/integration.h"
#include "physics/portal_pass.h"
#include "physics/step_physics.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

// Two upright portals without gravity: the entry at x = 100 and its partner at x = 500, both
// from y = 0 down to y = 200, so both normals point left (-1, 0).
struct Portals : ::testing::Test {
  World world;
  Portal* entry = nullptr;
  Portal* exit = nullptr;

  void SetUp() override {
    ResetWorld(world);
    InitWorldEntity(world);
    world.gravity = {0.0, 0.0};
    entry = CreatePortal(world, 100, 0, 100, 200);
    exit = CreatePortal(world, 500, 0, 500, 200);
    entry->connected = exit;
  }

  // A 10 x 10 body centred on (x, y) that moved by v in the last step.
  Entity& Body(double x, double y, Vec2 v, int32_t m = 1) {
    Entity* e = CreateBox(world, 0, 0, 10, 10, m, 1.0, 1.0, 1);
    for (int k = 1; k <= e->particleCount; ++k) {
      Particle& p = *e->P(k);
      p.p += Vec2{x - 5.0, y - 5.0};
      p.oldp = p.p - v;
    }
    return *e;
  }

  static Vec2 MeanOf(const Entity& e, Vec2 Particle::*field) {
    Vec2 sum;
    for (int k = 1; k <= e.particleCount; ++k) sum += e.P(k)->*field;
    return sum / e.particleCount;
  }
};

TEST_F(Portals, ABodyLeavesThePartnerAgainstItsNormalWithMostOfItsSpeed) {
  // Moving left (along the entry's normal, R = 4) and sliding down by 1.5 per step.
  Entity& body = Body(98.0, 100.0, {-4.0, 1.5});
  PassPortals(world);
  const Vec2 center = MeanOf(body, &Particle::p);
  const Vec2 oldCenter = MeanOf(body, &Particle::oldp);
  // The old centre lands on the partner's middle, then the exit pushes it out by R to the right.
  EXPECT_DOUBLE_EQ(oldCenter.x, 500.0 + 4.0 / 50.0);
  EXPECT_DOUBLE_EQ(oldCenter.y, 100.0);
  EXPECT_DOUBLE_EQ(center.x, 504.0);
  EXPECT_DOUBLE_EQ(center.y, 101.5);
  for (int k = 1; k <= body.particleCount; ++k) {
    const Vec2 v = body.P(k)->p - body.P(k)->oldp;
    EXPECT_NEAR(v.x, 0.98 * 4.0, 1e-12) << k;
    EXPECT_DOUBLE_EQ(v.y, 1.5) << k;  // the sliding speed is kept
  }
  // The body keeps its shape.
  EXPECT_DOUBLE_EQ(body.P(3)->p.x - body.P(1)->p.x, 10.0);
}

TEST_F(Portals, APartnerTurnedAQuarterTurnsTheExit) {
  // A partner lying flat from (300, 400) to (400, 400): its normal is (0, 1); the body leaves
  // upwards.
  Portal* flat = CreatePortal(world, 300, 400, 400, 400);
  entry->connected = flat;
  Entity& body = Body(98.0, 50.0, {-3.0, 0.5});
  PassPortals(world);
  const Vec2 v = MeanOf(body, &Particle::p) - MeanOf(body, &Particle::oldp);
  EXPECT_DOUBLE_EQ(v.x, 0.0);
  EXPECT_NEAR(v.y, 0.5 - 0.98 * 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(MeanOf(body, &Particle::p).x, 350.0);
}

// The segment counts from its lower end (excluded) to its upper end (included).
TEST_F(Portals, OnlyCrossingsWithinTheSegmentCount) {
  struct Case {
    double y;
    bool moved;
  } cases[] = {{-1.0, false}, {0.0, false}, {0.5, true}, {100.0, true}, {200.0, true},
               {200.5, false}, {260.0, false}};
  for (const Case& c : cases) {
    SetUp();
    Entity& body = Body(99.0, c.y, {-2.0, 0.0});
    PassPortals(world);
    EXPECT_EQ(MeanOf(body, &Particle::p).x > 400.0, c.moved) << "y " << c.y;
  }
}

TEST_F(Portals, OnlyASideChangeIsACrossing) {
  struct Case {
    double x;
    Vec2 v;
    bool moved;
  } cases[] = {
      {100.0, {0.0, 3.0}, false},   // on the line in both steps: only touching
      {102.0, {-1.0, 0.0}, false},  // not there yet
      {100.0, {-2.0, 0.0}, true},   // arrives on the line from the right
      {100.0, {2.0, 0.0}, true},    // arrives on the line from the left
      {101.0, {2.0, 0.0}, true},    // crossed left to right (R < 0)
  };
  for (const Case& c : cases) {
    SetUp();
    Entity& body = Body(c.x, 100.0, c.v);
    PassPortals(world);
    EXPECT_EQ(MeanOf(body, &Particle::p).x > 400.0, c.moved) << c.x << " " << c.v.x;
  }
}

TEST_F(Portals, StaticBodiesAndPartnerlessPortalsMoveNothing) {
  // A static body whose particles lie across the line with a stale velocity never moves.
  Entity& wall = Body(98.0, 100.0, {-4.0, 0.0}, 0);
  const Vec2 wallBefore = MeanOf(wall, &Particle::p);
  entry->connected = nullptr;
  Entity& body = Body(98.0, 100.0, {-4.0, 0.0});
  const Vec2 before = MeanOf(body, &Particle::p);
  for (int frame = 0; frame < 50; ++frame) PassPortals(world);
  EXPECT_EQ(MeanOf(body, &Particle::p), before);
  entry->connected = exit;
  PassPortals(world);
  EXPECT_EQ(MeanOf(wall, &Particle::p), wallBefore);
  EXPECT_GT(MeanOf(body, &Particle::p).x, 400.0);
}

// Degenerate input, run for many frames: portals without length (as entry or as partner), an
// entity without particles, and portals linked to themselves.
TEST_F(Portals, DegeneratePortalsAndEntitiesStayFinite) {
  Portal* point = CreatePortal(world, 300, 300, 300, 300);
  Portal* toPoint = CreatePortal(world, 200, 0, 200, 200);
  point->connected = entry;
  toPoint->connected = point;
  Portal* self = CreatePortal(world, 700, 0, 700, 200);
  self->connected = self;
  CreateEntity(world, 1.0f, 1.0f);  // no particles
  Entity& a = Body(150.0, 100.0, {3.0, 0.0});    // runs right through toPoint, then self
  Entity& b = Body(320.0, 300.0, {-3.0, 0.0});   // runs over the point portal
  Entity& c = Body(120.0, 100.0, {-3.0, 0.0});   // goes through the entry
  CreateEntity(world, 1.0f, 1.0f);
  for (int frame = 0; frame < 400; ++frame) StepPhysics(world);
  EXPECT_TRUE(AllPositionsFinite(world));
  // The point portal neither took b nor sent anything; toPoint's partner is unusable.
  EXPECT_LT(MeanOf(b, &Particle::p).x, 320.0 - 3.0 * 300);
  EXPECT_GT(MeanOf(a, &Particle::p).x, 200.0);
  EXPECT_GT(MeanOf(c, &Particle::p).x, 400.0);
}

// The crossing frame, through the whole physics step: the old centre lands on the partner's middle,
// the body leaves it by R = 4 and keeps 0.98 x 4 of its speed across and all of its sliding speed.
// A partner that leads back must not change that frame: it sees the body where the entry left it.
TEST_F(Portals, TheCrossingFrameEndsTheSameWhetherOrNotThePartnerLeadsBack) {
  for (const bool mutual : {false, true}) {
    SCOPED_TRACE(mutual ? "linked both ways" : "linked one way");
    SetUp();
    if (mutual) exit->connected = entry;
    // Integration carries the centre from x = 102 to 98, across the entry at x = 100.
    Entity& body = Body(102.0, 100.0, {-4.0, 1.5});
    StepPhysics(world);
    const Vec2 center = MeanOf(body, &Particle::p);
    EXPECT_NEAR(center.x, 504.0, 1e-9);
    EXPECT_NEAR(center.y, 101.5, 1e-9);
    const Vec2 v = center - MeanOf(body, &Particle::oldp);
    EXPECT_NEAR(v.x, 0.98 * 4.0, 1e-9);
    EXPECT_NEAR(v.y, 1.5, 1e-9);
  }
}

// The portal pass runs before the sub-steps: a body pushed out of a partner that lies just above
// a floor is set on the floor by the same frame's collisions, with its contacts.
TEST_F(Portals, ABodySentOutJustAboveAFloorStandsOnItAfterTheCrossingFrame) {
  // A flat partner from (400, 400) to (300, 400) whose normal points up: the body leaves it
  // downwards, its centre 4 below the middle and its lower corners 9 below, 5 inside the floor.
  Portal* flat = CreatePortal(world, 400, 400, 300, 400);
  entry->connected = flat;
  CreateHalfSpace(world, 0, 404, 1.0f, 0.0f);
  Entity& body = Body(102.0, 100.0, {-4.0, 0.0});
  StepPhysics(world);
  // Below the partner's middle, give or take the floor's friction.
  EXPECT_NEAR(MeanOf(body, &Particle::p).x, 350.0, 0.01);
  // On the floor, give or take the 32-bit rounding of the push.
  for (int k = 1; k <= body.particleCount; ++k) {
    EXPECT_LT(body.P(k)->p.y, 404.001) << "corner " << k;
  }
  int floorContacts = 0;
  for (int k = 1; k <= world.contactCount; ++k) {
    const Particle* vertex = world.contacts[k].vertex;
    floorContacts += vertex != nullptr && vertex->parent == &body ? 1 : 0;
  }
  EXPECT_EQ(floorContacts, 2);
}

// How far the body moved across the portal is taken as a 32-bit float: a step of 0.1 puts the
// centre 2 x float(0.1) - 0.1 beyond the partner's middle (R is removed at the entry and added
// at the exit), not 0.1.
TEST_F(Portals, TheDistanceAcrossIsRoundedTo32Bits) {
  Entity& body = Body(99.95, 100.0, {-0.1, 0.0});
  PassPortals(world);
  const double r = static_cast<double>(0.1f);
  EXPECT_NEAR(MeanOf(body, &Particle::p).x, 500.0 - 0.1 + 2.0 * r, 1e-10);
  EXPECT_NEAR(MeanOf(body, &Particle::oldp).x, 500.0 + r / 50.0, 1e-10);
}

// Linked both ways, a body is sent once and then moves away from the exit instead of back.
TEST_F(Portals, LinkedPortalsSendABodyOnlyOnce) {
  exit->connected = entry;
  Entity& body = Body(110.0, 100.0, {-3.0, 0.0});
  int sent = 0;
  double lastX = MeanOf(body, &Particle::p).x;
  for (int frame = 0; frame < 100; ++frame) {
    StepPhysics(world);
    const double x = MeanOf(body, &Particle::p).x;
    if (std::fabs(x - lastX) > 100.0) ++sent;
    lastX = x;
  }
  EXPECT_EQ(sent, 1);
  EXPECT_GT(lastX, 600.0);  // leaving the exit to the right at 0.98 x 3 per frame
}

}  // namespace
}  // namespace tandem
