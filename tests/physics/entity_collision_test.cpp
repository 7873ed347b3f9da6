/*
 * Checks how pairs of bodies are found, pushed apart and slowed by friction. A test builds bodies
 * in a fresh world, UpdateBounds refreshes their boxes, FindCollisionPairs lists the close pairs,
 * and Collide corrects one pair and records a contact. The contact table is the shared state:
 * ContactExists answers from it and ApplyFriction uses its entries up. StepPhysics runs the whole
 * chain for the resting box, and the last test compares the lookup with a plain scan under random
 * contacts.
 */
#include <gtest/gtest.h>

#include "physics/construction.h"
#include "physics/entity_collision.h"
#include "physics/integration.h"
#include "physics/step_physics.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

class EntityCollision : public ::testing::Test {
 protected:
  // gtest runs this once per test, so tests that loop over a table of cases call it again by hand.
  // Entity and particle pointers taken before such a call must not be used after it, because the
  // next case refills the same world.
  void SetUp() override { ResetWorld(world); }
  World world;
};

TEST_F(EntityCollision, BroadPhasePairsByEnlargedBoxes) {
  struct Case {
    const char* name;
    int x2, y2;  // top-left corner of the second 50 x 50 box; the first is at (0, 0)
    int m1, m2;
    bool paired;
  };
  // The limit is strict: a second box starting at x = 54 leaves 4 px to the first one's edge at 50
  // and gives no pair, while 53 leaves 3 px and does. Mass 0 makes a body static, and two static
  // bodies are no pair even when they overlap.
  const Case cases[] = {
      {"exactly 4 px apart", 54, 0, 1, 1, false},
      {"3 px apart", 53, 0, 1, 1, true},
      {"4 px apart below", 0, 54, 1, 1, false},
      {"overlapping", 20, 20, 1, 1, true},
      {"two static bodies overlapping", 20, 20, 0, 0, false},
      {"one static body", 20, 20, 0, 1, true},
  };
  for (const Case& c : cases) {
    SetUp();
    CreateBox(world, 0, 0, 50, 50, c.m1, 1, 1, 1);
    CreateBox(world, c.x2, c.y2, c.x2 + 50, c.y2 + 50, c.m2, 1, 1, 1);
    UpdateBounds(world);
    FindCollisionPairs(world);
    EXPECT_EQ(world.collisionPairs.size(), c.paired ? 1u : 0u) << c.name;
  }
}

// The value 2 is what Collide leaves on the ends of a hit edge. The broad phase has to clear it
// even when a lone body gives it no pair to list.
TEST_F(EntityCollision, BroadPhaseResetsTouchingMarks) {
  Entity* box = CreateBox(world, 0, 0, 50, 50, 1, 1, 1, 1);
  box->P(2)->touching = 2;
  FindCollisionPairs(world);
  EXPECT_EQ(box->P(2)->touching, 0);
}

// The boxes overlap by 2 px across and 40 px down, and the push follows the shallower direction.
// Each body takes half: the vertex goes from 48 to 49, and the edge's two ends share the other
// pixel by their nearness to the hit.
TEST_F(EntityCollision, EqualMassesSharePenetrationEqually) {
  Entity* a = CreateBox(world, 0, 0, 50, 50, 1, 1, 1, 1);
  Entity* b = CreateBox(world, 48, 10, 98, 60, 1, 1, 1, 1);
  UpdateBounds(world);
  ASSERT_EQ(Collide(world, *a, *b), 1);
  // A's right edge (third corner to second) is hit by B's first corner, 2 px deep.
  ASSERT_EQ(world.contactCount, 1);
  const Contact& c = world.contacts[1];
  EXPECT_EQ(c.kind, kBodyContact);
  EXPECT_EQ(c.edge1, a->P(3));
  EXPECT_EQ(c.edge2, a->P(2));
  EXPECT_EQ(c.vertex, b->P(1));
  EXPECT_EQ(c.separation, (Vec2{-2.0, 0.0}));
  // The hit at y = 10 lies 40 / 50 = 0.8 of the way from P(3) at y = 50 to P(2) at y = 0, so P(3)
  // moves by 0.2 px and P(2) by 0.8 px. The fraction goes through float because the comparisons
  // below are exact.
  const double t = static_cast<float>(0.8);
  EXPECT_EQ(b->P(1)->p, (Vec2{49.0, 10.0}));
  EXPECT_EQ(a->P(3)->p, (Vec2{50.0 + -2.0 * (1.0 - t) * 0.5, 50.0}));
  EXPECT_EQ(a->P(2)->p, (Vec2{50.0 + -2.0 * t * 0.5, 0.0}));
  EXPECT_EQ(b->P(1)->touching, 1);
  EXPECT_EQ(a->P(3)->touching, 2);
  EXPECT_EQ(a->P(2)->touching, 2);
  EXPECT_EQ(b->P(2)->p, (Vec2{98.0, 10.0}));
}

TEST_F(EntityCollision, StaticEdgeTakesNothingAndTheVertexTakesAll) {
  Entity* wall = CreateBox(world, 0, 0, 50, 50, 0, 1, 1, 1);
  Entity* b = CreateBox(world, 48, 10, 98, 60, 1, 1, 1, 1);
  UpdateBounds(world);
  ASSERT_EQ(Collide(world, *wall, *b), 1);
  EXPECT_EQ(b->P(1)->p, (Vec2{50.0, 10.0}));
  EXPECT_EQ(wall->P(3)->p, (Vec2{50.0, 50.0}));
  EXPECT_EQ(wall->P(2)->p, (Vec2{50.0, 0.0}));
}

// A gap of 1 px is close enough for the broad phase to pair these boxes, so Collide itself has to
// find the gap and leave positions and contact table untouched.
TEST_F(EntityCollision, SeparatedBodiesAreLeftAlone) {
  Entity* a = CreateBox(world, 0, 0, 50, 50, 1, 1, 1, 1);
  Entity* b = CreateBox(world, 51, 10, 101, 60, 1, 1, 1, 1);
  UpdateBounds(world);
  EXPECT_EQ(Collide(world, *a, *b), 0);
  EXPECT_EQ(world.contactCount, 0);
  EXPECT_EQ(b->P(1)->p, (Vec2{51.0, 10.0}));
}

TEST_F(EntityCollision, VertexThatTouchedAHalfSpaceIsPushedButMakesNoBodyContact) {
  Entity* a = CreateBox(world, 0, 0, 50, 50, 1, 1, 1, 1);
  Entity* b = CreateBox(world, 48, 10, 98, 60, 1, 1, 1, 1);
  UpdateBounds(world);
  // Recording the half-space contact first makes ContactExists true for this vertex. Collide still
  // moves it from 48 to 49, but the table stays at one entry.
  CreateContact(world, nullptr, nullptr, b->P(1), {0.0, 1.0}, kHalfSpaceContact);
  ASSERT_EQ(Collide(world, *a, *b), 1);
  EXPECT_EQ(world.contactCount, 1);
  EXPECT_EQ(b->P(1)->p, (Vec2{49.0, 10.0}));
}

TEST_F(EntityCollision, ContactExistsMatchesVertexAndEitherEdgeEnd) {
  Entity* box = CreateBox(world, 0, 0, 10, 10, 1, 1, 1, 0);
  Particle* p1 = box->P(1);
  Particle* p2 = box->P(2);
  Particle* p3 = box->P(3);
  Particle* p4 = box->P(4);
  CreateContact(world, p1, p2, p3, {1, 0});
  struct Case {
    Particle *e1, *e2, *v;
    int16_t kind;
    bool exists;
  };
  // The stored contact has p1 as its first edge end, and a body query matches when either of its
  // own ends is p1. The stored second end does not count, which is why p2 with p4 finds nothing. A
  // half-space query compares the vertex alone.
  const Case cases[] = {
      {p1, p2, p3, kBodyContact, true},  {p2, p1, p3, kBodyContact, true},
      {p4, p1, p3, kBodyContact, true},  {p2, p4, p3, kBodyContact, false},
      {p1, p2, p4, kBodyContact, false}, {nullptr, nullptr, p3, kHalfSpaceContact, true},
      {nullptr, nullptr, p1, kHalfSpaceContact, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ContactExists(world, c.e1, c.e2, c.v, c.kind), c.exists);
}

TEST_F(EntityCollision, BodyFrictionGrowsWithBothFactorsAndTheDepth) {
  struct Case {
    float fVertex, fEdge;
    double depth;
    bool edgeMoves;
    double wantVertexX, wantEdgeX;
  };
  // The pull back is fVertex * fEdge * depth / 10, limited by the sliding of 1 px: a depth of 20
  // would give 2 px and is cut to 1. In the last row the vertex loses 2/3 and the edge ends gain
  // 1/3, so the three equal particles end with the same speed of 1/3.
  const Case cases[] = {
      {1.0f, 1.0f, 0.5, false, 50.0 - 0.5 / 10.0, 0.0},
      {0.5f, 1.0f, 0.5, false, 50.0 - 0.5 * 0.5 / 10.0, 0.0},
      {1.0f, 0.5f, 2.0, false, 50.0 - 0.5 * 2.0 / 10.0, 0.0},
      {1.0f, 1.0f, 20.0, false, 49.0, 0.0},  // capped: the sliding stops
      {1.0f, 1.0f, 20.0, true, 50.0 - 2.0 / 3.0, 1.0 / 3.0},  // both move: a third each
  };
  for (const Case& c : cases) {
    SetUp();
    Entity* ground = CreateEntity(world, c.edgeMoves ? 1.0f : 0.0f, c.fEdge);
    Particle* e1 = CreateParticle(world, ground, 0.0f, 100.0f);
    Particle* e2 = CreateParticle(world, ground, 100.0f, 100.0f);
    Entity* slider = CreateEntity(world, 1.0f, c.fVertex);
    Particle* v = CreateParticle(world, slider, 50.0f, 100.0f);
    v->oldp = {49.0, 100.0};
    CreateContact(world, e1, e2, v, {0.0, -c.depth});
    ApplyFriction(world);
    EXPECT_EQ(v->p.x, c.wantVertexX) << c.fVertex << " " << c.fEdge << " " << c.depth;
    EXPECT_EQ(e1->p.x, c.wantEdgeX);
    // An id of 0 marks the entry as used up.
    EXPECT_EQ(world.contacts[1].id, 0);
  }
}

TEST_F(EntityCollision, BoxComesToRestOnAStaticBox) {
  Entity* base = CreateBox(world, 0, 100, 200, 150, 0, 1, 1, 1);
  Entity* box = CreateBox(world, 75, 0, 125, 50, 1, 1, 1, 1);
  for (int frame = 0; frame < 300; ++frame) StepPhysics(world);
  EXPECT_EQ(base->P(1)->p, (Vec2{0, 100}));
  EXPECT_EQ(base->P(3)->p, (Vec2{200, 150}));
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(box->P(k)->p.x, k == 1 || k == 4 ? 75.0 : 125.0, 0.01);
  EXPECT_NEAR(box->P(3)->p.y, 100.0, 0.5);
  EXPECT_NEAR(box->P(1)->p.y, 50.0, 0.5);
  EXPECT_GT(world.contactCount, 0);
}

// The indexed lookup must answer exactly as a scan over the frame's contacts would, also across
// frames that start the table again from slot 1.
TEST_F(EntityCollision, ContactLookupAgreesWithAScanOfTheTable) {
  Entity* body = CreateEntity(world, 1.0f, 0.0f);
  for (int k = 0; k < 40; ++k) CreateParticle(world, body, float(k), 0.0f);
  world.particles[7].id = world.particles[3].id;  // a level file may repeat an id
  Random random(7);
  // The reference answer compares ids rather than pointers, since two particles here share one id.
  // It looks only at the stored edge1, as the lookup does.
  auto scan = [&](const Particle* e1, const Particle* e2, const Particle* v, int16_t kind) {
    for (int k = 1; k <= world.contactCount; ++k) {
      const Contact& c = world.contacts[k];
      if (c.vertex->id != v->id) continue;
      // This test has to come before the edge comparison, because half-space contacts are stored
      // with null edges.
      if (c.kind == kHalfSpaceContact || kind == kHalfSpaceContact) return true;
      if (c.edge1->id == e1->id || c.edge1->id == e2->id) return true;
    }
    return false;
  };
  auto pick = [&] { return &world.particles[1 + random(39)]; };
  for (int frame = 0; frame < 5; ++frame) {
    // Zeroed ids let RecountTables bring the count down, so new contacts reuse the early slots. An
    // index entry left from the previous frame would show up as a hit that the scan does not find.
    for (int k = 1; k <= world.contactCount; ++k) world.contacts[k].id = 0;
    RecountTables(world);
    for (int step = 0; step < 300; ++step) {
      Particle* e1 = pick();
      Particle* e2 = pick();
      Particle* v = pick();
      const int16_t kind = random(3) == 0 ? kHalfSpaceContact : kBodyContact;
      const bool expected = scan(e1, e2, v, kind);
      ASSERT_EQ(ContactExists(world, e1, e2, v, kind), expected) << frame << " " << step;
      // Contacts are added only after a miss, and only some of the time, so the table grows slowly
      // and both answers keep occurring.
      if (!expected && random(1) == 0) {
        if (kind == kHalfSpaceContact) {
          CreateContact(world, nullptr, nullptr, v, {0, 1}, kind);
        } else {
          CreateContact(world, e1, e2, v, {0, 1}, kind);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tandem
