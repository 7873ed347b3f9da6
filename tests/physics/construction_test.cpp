/*
 * Builds bodies, surfaces and liquids through the construction functions and checks the records
 * they leave in the world. Records sit in 1-based tables, and an entity keeps its own list of the
 * particles and constraints registered with it, so many tests compare the world's count with the
 * entity's. Constraints owned by the world entity appear in the table but in no entity's list.
 * Exact comparisons on float-rounded values are deliberate, as are the checks that a refused call
 * leaves the counts unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/construction.h"
#include "physics/world.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

class Construction : public ::testing::Test {
 protected:
  // Runs before each test. Tests that loop over cases call ResetWorld again, so that fixed indices
  // such as constraints[6] hold for every case.
  void SetUp() override { ResetWorld(world); }
  // Goes by the parent pointer in the world's table, since the world entity's own constraintCount
  // stays 0 whatever it owns.
  int ConstraintsOwnedBy(const Entity* owner) const {
    int n = 0;
    for (int k = 1; k <= world.constraintCount; ++k) n += world.constraints[k].parent == owner;
    return n;
  }
  World world;
};

TEST_F(Construction, ParticleStartsAtRestWithTheGravityOfItsTime) {
  Entity* body = CreateEntity(world, 1.0f, 0.0f);
  Particle* before = CreateParticle(world, body, 1.5f, 2.5f);
  // Changed between the two particles to show that gravity is copied at creation: the first keeps
  // (0, 1) and the second gets (0, 0).
  world.gravity = {0.0, 0.0};
  Particle* after = CreateParticle(world, body, 0.1f, 0.0f);
  EXPECT_EQ(before->p, (Vec2{1.5, 2.5}));
  EXPECT_EQ(before->oldp, before->p);
  EXPECT_EQ(before->a, (Vec2{0.0, 1.0}));
  EXPECT_EQ(after->a, (Vec2{0.0, 0.0}));
  // The coordinate passes through float, so the stored double is the widened 0.1f and not 0.1.
  EXPECT_EQ(after->p.x, static_cast<double>(0.1f));
  EXPECT_EQ(after->id, 2);
  EXPECT_EQ(body->particleCount, 2);
  EXPECT_EQ(body->P(2), after);
  EXPECT_EQ(world.particleCount, 2);
}

TEST_F(Construction, NothingRegistersWithAnEntityOfIdOne) {
  Entity* claimsOne = CreateEntity(world, 1.0f, 0.0f);
  // Gives an ordinary entity the id 1, which shows that registration is decided by id and not by
  // being the world entity.
  claimsOne->id = 1;
  Particle* a = CreateParticle(world, &world.WorldEntity(), 0.0f, 0.0f);
  Particle* b = CreateParticle(world, &world.WorldEntity(), 3.0f, 4.0f);
  Particle* c = CreateParticle(world, claimsOne, 0.0f, 0.0f);
  ASSERT_NE(CreateConstraint(world, &world.WorldEntity(), a, b, 1.0f), nullptr);
  EXPECT_EQ(world.WorldEntity().particleCount, 0);
  EXPECT_EQ(world.WorldEntity().constraintCount, 0);
  EXPECT_EQ(claimsOne->particleCount, 0);
  // The parent is still set and the world tables still count the record; only the entity's own
  // list is skipped.
  EXPECT_EQ(c->parent, claimsOne);
  EXPECT_EQ(world.particleCount, 3);
  EXPECT_EQ(world.constraintCount, 1);
}

TEST_F(Construction, ConstraintStartsRelaxedWithAFloatLengthAndRefusesOneParticle) {
  Entity* body = CreateEntity(world, 1.0f, 0.0f);
  Particle* a = CreateParticle(world, body, 0.0f, 0.0f);
  Particle* b = CreateParticle(world, body, 1.0f, 1.0f);
  Constraint* c = CreateConstraint(world, body, a, b, 0.5f);
  ASSERT_NE(c, nullptr);
  // The rest length is the distance rounded to float, so comparing with the double square root
  // would fail.
  EXPECT_EQ(c->length, static_cast<float>(std::sqrt(2.0)));
  EXPECT_EQ(c->e, 0.5f);
  EXPECT_EQ(body->C(1), c);
  EXPECT_EQ(CreateConstraint(world, body, a, a, 1.0f), nullptr);
  b->id = a->id;  // the check is on ids, as a level file may repeat one
  EXPECT_EQ(CreateConstraint(world, body, a, b, 1.0f), nullptr);
  // Neither refused call used up a slot in the table or in the body's list.
  EXPECT_EQ(world.constraintCount, 1);
  EXPECT_EQ(body->constraintCount, 1);
}

TEST_F(Construction, BoxBracingDecidesWhoOwnsTheDiagonals) {
  struct Case {
    int bracing;
    int registeredEdges;
    int braces;
  };
  // Any non-zero bracing gives the two diagonals to the world entity, so the box registers 4
  // edges. With 0 the box registers all 6 itself.
  for (const Case& c : {Case{1, 4, 2}, Case{0, 6, 0}, Case{5, 4, 2}}) {
    ResetWorld(world);
    Entity* box = CreateBox(world, 10, 20, 60, 70, 2, 0.5, 0.75, c.bracing);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->constraintCount, c.registeredEdges) << c.bracing;
    EXPECT_EQ(ConstraintsOwnedBy(&world.WorldEntity()), c.braces) << c.bracing;
    EXPECT_EQ(world.constraintCount, 6);
    EXPECT_EQ(box->particleCount, 4);
    EXPECT_EQ(box->m, 2.0f);
    EXPECT_EQ(box->f, 0.5f);
    EXPECT_TRUE(box->type == "box" || box->type == "box2");
    // Points 1 and 3 are opposite corners: the first pair of coordinates and the second.
    EXPECT_EQ(box->P(1)->p, (Vec2{10, 20}));
    EXPECT_EQ(box->P(3)->p, (Vec2{60, 70}));
    // The first edge runs from the fourth corner to the third.
    EXPECT_EQ(box->C(1)->p1, box->P(4));
    EXPECT_EQ(box->C(1)->p2, box->P(3));
    // The last constraint is a diagonal in every case: a 50 by 50 box gives the square root of
    // 2500 + 2500.
    EXPECT_EQ(world.constraints[6].length, static_cast<float>(std::sqrt(5000.0)));
  }
}

TEST_F(Construction, BoxColourIsChosenByTheRandomSource) {
  int box2 = 0;
  // The result is used without a null check, so the tables must have room for 200 boxes, which is
  // 800 particles and 1200 constraints.
  for (int k = 0; k < 200; ++k) box2 += CreateBox(world, 0, 0, 10, 10, 1, 1, 1, 1)->type == "box2";
  // The bounds allow 30 to 70 percent around an even split, wide enough for chance but not for a
  // fixed colour.
  EXPECT_GT(box2, 60);
  EXPECT_LT(box2, 140);
}

TEST_F(Construction, WheelShapes) {
  struct Case {
    int pointsAsked;
    int rim;
    int braces;  // chords and spokes, owned by the world entity
  };
  // Fewer than three points are raised to 3. Wheels of 3 and 7 points get one brace per rim point,
  // those of 8 and 16 get three.
  for (const Case& c : {Case{16, 16, 16 + 16 + 16}, Case{2, 3, 3}, Case{7, 7, 7}, Case{8, 8, 24}}) {
    ResetWorld(world);
    Entity* wheel = CreateWheel(world, 100, 200, 40, c.pointsAsked, 0.5, 1.0);
    ASSERT_NE(wheel, nullptr);
    // The hub adds one particle to the rim.
    EXPECT_EQ(wheel->particleCount, c.rim + 1) << c.pointsAsked;
    EXPECT_EQ(wheel->constraintCount, c.rim) << c.pointsAsked;
    EXPECT_EQ(ConstraintsOwnedBy(&world.WorldEntity()), c.braces) << c.pointsAsked;
    EXPECT_EQ(wheel->m, 1.0f);
    EXPECT_TRUE(wheel->type.empty());
    EXPECT_EQ(wheel->P(c.rim + 1)->p, (Vec2{100, 200}));  // the hub comes last
    // The rim starts at angle zero: 100 + 40 in x, with y unchanged.
    EXPECT_EQ(wheel->P(1)->p, (Vec2{140, 200}));
    // The closing edge is the last registered one.
    EXPECT_EQ(wheel->C(c.rim)->p1, wheel->P(c.rim));
    EXPECT_EQ(wheel->C(c.rim)->p2, wheel->P(1));
    for (int k = 1; k <= c.rim; ++k) {
      EXPECT_NEAR(Length(wheel->P(k)->p - Vec2{100, 200}), 40.0, 1e-4);
    }
  }
}

TEST_F(Construction, SixteenPointWheelChordsWrapAround) {
  Entity* wheel = CreateWheel(world, 0, 0, 50, 16, 1.0, 1.0);
  // Edges 1..15, then chords j to j+5 and j to j+4, then the closing edge.
  const Constraint& firstChord = world.constraints[16];
  EXPECT_EQ(firstChord.p1, wheel->P(1));
  EXPECT_EQ(firstChord.p2, wheel->P(6));
  // Constraint 31 is the sixteenth chord: 16 + 5 is 21, which wraps round the 16 rim points to 5.
  const Constraint& wrapped = world.constraints[15 + 16];
  EXPECT_EQ(wrapped.p1, wheel->P(16));
  EXPECT_EQ(wrapped.p2, wheel->P(5));
  // Constraint 32 opens the second set of chords, from 1 to 1 + 4, so the first set is complete
  // before the second begins.
  EXPECT_EQ(world.constraints[15 + 17].p2, wheel->P(5));
}

TEST_F(Construction, HalfSpaceNormalUsesAFloatLength) {
  struct Case {
    float vx, vy;
    Vec2 n;
  };
  // Rounded to float and then widened, as the exact comparison of the normals below needs the same
  // rounding.
  const double len = static_cast<float>(std::sqrt(2.0));
  // The normal is (vy, -vx) divided by the length, so (1, 0) gives (0, -1). A zero direction gives
  // a zero normal instead of dividing by zero.
  for (const Case& c : {Case{1, 0, {0, -1}}, Case{0, 1, {1, 0}}, Case{1, 1, {1 / len, -1 / len}},
                        Case{0, 0, {0, 0}}}) {
    HalfSpace* h = CreateHalfSpace(world, 5, 6, c.vx, c.vy);
    EXPECT_EQ(h->n, c.n) << c.vx << "," << c.vy;
    EXPECT_EQ(h->p, (Vec2{5, 6}));
    EXPECT_EQ(&world.halfSpaces.back(), h);
    WaterSpace* w = CreateWaterSpace(world, 5, 6, c.vx, c.vy, 0.1f);
    EXPECT_EQ(w->n, c.n);
    EXPECT_EQ(w->xf, 0.1f);
    EXPECT_EQ(w->a, (Vec2{0, 0}));
  }
}

TEST_F(Construction, PortalGetsNineSurfaceNodesFromFirstEndToSecond) {
  Portal* portal = CreatePortal(world, 0, 0, 12, 80);
  EXPECT_EQ(portal->id, 1);
  EXPECT_EQ(portal->connected, nullptr);
  EXPECT_EQ(CreatePortal(world, 0, 0, 1, 1)->id, 2);
  // Two portals of nine nodes each; the loop below reads the first nine.
  ASSERT_EQ(world.surfaceNodes.size(), 18u);
  auto node = world.surfaceNodes.begin();
  const SurfaceNode* first = &*node;
  for (int i = 0; i <= 8; ++i, ++node) {
    // Eight equal steps from (0, 0) to (12, 80) are (1.5, 10) each.
    EXPECT_EQ(node->pos, (Vec2{i * 1.5, i * 10.0})) << i;
    EXPECT_EQ(node->rest, node->pos);
    EXPECT_EQ(node->name, "portal");
    EXPECT_EQ(node->active, 0);
    EXPECT_EQ(node->fixed, (i == 0 || i == 8) ? 1 : 0) << i;
    // A portal leaves next null on all nine nodes, unlike the neighbours given to
    // CreateSurfaceNode in the next test.
    EXPECT_EQ(node->next, nullptr);
    // The direction is the step turned by a right angle, (10, -1.5), divided by its length: 2.25 +
    // 100 is 102.25.
    EXPECT_NEAR(node->dir.x, 10.0 / std::sqrt(102.25), 1e-12);
    EXPECT_NEAR(node->dir.y, -1.5 / std::sqrt(102.25), 1e-12);
    if (i == 0) {
      EXPECT_EQ(node->prev, nullptr);
    } else if (i == 1) {
      EXPECT_EQ(node->prev, first);
    }
  }
}

TEST_F(Construction, SurfaceNodeLinksItsNeighbours) {
  SurfaceNode* a = CreateSurfaceNode(world, 0, 0, 0, 3, "blue", nullptr, nullptr);
  SurfaceNode* c = CreateSurfaceNode(world, 50, 0, 0, 1, "blue", nullptr, nullptr);
  // Inserting between a and c also writes to both of them. Their pointers are used afterwards, so
  // adding a node must not move the existing ones.
  SurfaceNode* b = CreateSurfaceNode(world, 25, 0, 0, 1, "blue", a, c);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(c->prev, b);
  EXPECT_EQ(b->prev, a);
  EXPECT_EQ(b->next, c);
  // The direction (0, 3) is scaled to unit length.
  EXPECT_EQ(a->dir, (Vec2{0, 1}));
  EXPECT_EQ(a->active, 1);
  EXPECT_EQ(a->fixed, 0);
}

TEST_F(Construction, LiquidStartsNearTheContainerCentreWithASmallRandomVelocity) {
  Entity* poison = CreatePoisonBox(world, 100, 100);
  ASSERT_NE(poison, nullptr);
  EXPECT_EQ(poison->type, "poisonbox");
  EXPECT_EQ(world.constraintCount, 6);
  ASSERT_EQ(world.liquidBoxCount, 1);
  const LiquidBox& box = world.liquidBoxes[1];
  EXPECT_EQ(box.count, 35);
  EXPECT_EQ(box.radius, 3.0);
  EXPECT_EQ(box.container, poison);
  for (int k = 1; k <= box.count; ++k) {
    const LiquidParticle& l = box.particles[k];
    // The box spans 100..150, so the liquid starts at its centre (125, 125) even though the
    // container's derived centre has not been computed yet.
    for (double v : {l.p.x, l.p.y, l.oldp.x, l.oldp.y}) {
      // Distance from the centre in hundredths: 125.37 gives 37. The old position is checked the
      // same way, which keeps the starting velocity within 1 per axis.
      const double offset = (v - 125.0) * 100.0;
      EXPECT_GE(v, 125.0);
      EXPECT_LE(v, 126.0);
      EXPECT_NEAR(offset, std::round(offset), 1e-9);  // whole hundredths
    }
    EXPECT_EQ(l.type, "poison");
    EXPECT_EQ(l.a, world.gravity);
  }
}

TEST_F(Construction, RecordsPastACapacityAreRefused) {
  Entity* body = CreateEntity(world, 1.0f, 0.0f);
  for (int k = 0; k < kMaxEntityRefs; ++k) ASSERT_NE(CreateParticle(world, body, 0.0f, float(k)), nullptr);
  EXPECT_EQ(CreateParticle(world, body, 0.0f, 0.0f), nullptr);
  // The particle refused by the full body did not reach the world's table either.
  EXPECT_EQ(world.particleCount, kMaxEntityRefs);
  EXPECT_EQ(body->particleCount, kMaxEntityRefs);
  // Joins each particle to the next and the last to the first, so no constraint is refused for
  // using one particle twice.
  for (int k = 1; k <= kMaxEntityRefs; ++k) {
    ASSERT_NE(CreateConstraint(world, body, body->P(k), body->P(k % kMaxEntityRefs + 1), 1.0f), nullptr);
  }
  // Particles 1 and 3 differ, so the full list is what causes this refusal.
  EXPECT_EQ(CreateConstraint(world, body, body->P(1), body->P(3), 1.0f), nullptr);
  EXPECT_EQ(body->constraintCount, kMaxEntityRefs);
  // The world entity has no arrays to fill; only the table limits it.
  while (world.particleCount < kMaxParticles) {
    ASSERT_NE(CreateParticle(world, &world.WorldEntity(), 0.0f, 0.0f), nullptr);
  }
  EXPECT_EQ(CreateParticle(world, &world.WorldEntity(), 0.0f, 0.0f), nullptr);
  // A box needs four particles and the table has none left.
  EXPECT_EQ(CreateBox(world, 0, 0, 1, 1, 1, 1, 1, 1), nullptr);
  EXPECT_EQ(CreateWheel(world, 0, 0, 10, 5, 1, 1), nullptr);
  EXPECT_EQ(world.entityCount, 1);  // refused shapes leave no empty entity behind
  EXPECT_EQ(world.particleCount, kMaxParticles);

  while (world.entityCount < kMaxEntities) ASSERT_NE(CreateEntity(world, 1.0f, 0.0f), nullptr);
  EXPECT_EQ(CreateEntity(world, 1.0f, 0.0f), nullptr);
  EXPECT_EQ(world.entityCount, kMaxEntities);
}

TEST_F(Construction, LiquidBoxesAndTheirParticlesHaveLimits) {
  Entity* box = CreateBox(world, 0, 0, 50, 50, 1, 1, 1, 1);
  LiquidBox* big = CreateLiquidBox(world, box, 3, "poison", 600);
  ASSERT_NE(big, nullptr);
  // The request for 600 is cut to the capacity rather than refused.
  EXPECT_EQ(big->count, kMaxLiquidParticles);
  EXPECT_FALSE(AddLiquidParticle(world, *big, "poison"));
  for (int k = 2; k <= kMaxLiquidBoxes; ++k) ASSERT_NE(CreateLiquidBox(world, box, 3, "water", 1), nullptr);
  EXPECT_EQ(CreateLiquidBox(world, box, 3, "water", 1), nullptr);
  // With no liquid slot left the whole poison box is refused, and the entity count below shows
  // that no empty container remains.
  EXPECT_EQ(CreatePoisonBox(world, 0, 0), nullptr);
  EXPECT_EQ(world.liquidBoxCount, kMaxLiquidBoxes);
  EXPECT_EQ(world.entityCount, 1);
  EXPECT_EQ(CreateLiquidBox(world, nullptr, 3, "water", 1), nullptr);
}

TEST_F(Construction, WheelWithMoreRimPointsThanAnEntityHoldsIsRefused) {
  // The hub needs a slot too, so a full set of rim points is one particle too many, while one
  // fewer fits exactly.
  EXPECT_EQ(CreateWheel(world, 0, 0, 100, kMaxEntityRefs, 1, 1), nullptr);
  EXPECT_EQ(world.entityCount, 0);
  EXPECT_NE(CreateWheel(world, 0, 0, 100, kMaxEntityRefs - 1, 1, 1), nullptr);
}

TEST_F(Construction, SpinsKeepInsertionOrder) {
  Entity* a = CreateEntity(world, 1.0f, 0.0f);
  Entity* b = CreateEntity(world, 1.0f, 0.0f);
  AddSpin(world, a, 0.0f);
  Spin* last = AddSpin(world, b, 0.5f);
  // New spins go to the back, so the first one added stays at the front.
  EXPECT_EQ(&world.spins.back(), last);
  EXPECT_EQ(world.spins.front().entity, a);
  EXPECT_EQ(last->speed, 0.5f);
}

}  // namespace
}  // namespace tandem
