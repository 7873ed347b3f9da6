#include <gtest/gtest.h>

#include <array>

#include "gameplay/body_repair.h"
#include "gameplay/player.h"
#include "physics/construction.h"
#include "physics/integration.h"

namespace tandem {
namespace {

// A 50 x 50 player box with corners 1..4 clockwise from the top left, its grab between corners 1
// and 2, and the corners then placed where a case wants them.
class BodyRepair : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearWorldTables(world);
    body = CreateBox(world, 0, 0, 50, 50, 1, 3.0, 0.01, 1);
    ASSERT_NE(body, nullptr);
    player.entity = world.entityCount;
    player.grab = CreateConstraint(world, &world.WorldEntity(), body->P(1), body->P(2), 0.0f);
    ASSERT_NE(player.grab, nullptr);
  }

  void Place(const std::array<Vec2, 4>& corners) {
    for (int k = 1; k <= 4; ++k) {
      body->P(k)->p = corners[k - 1];
      body->P(k)->oldp = corners[k - 1] + Vec2{0.5 * k, -0.25 * k};  // a distinct velocity each
    }
    UpdateBounds(world);
  }

  std::array<Vec2, 4> Positions() const {
    return {body->P(1)->p, body->P(2)->p, body->P(3)->p, body->P(4)->p};
  }

  World world;
  Entity* body = nullptr;
  Player player;
  Random random{7};
};

TEST_F(BodyRepair, BowTiesAreUnfoldedInOneFrameWithoutMovingTheGrabbingCorner) {
  const Vec2 tl{0, 0}, tr{50, 0}, br{50, 50}, bl{0, 50};
  struct Case {
    const char* name;
    std::array<Vec2, 4> twisted;
    int grabbing;  // corner slot holding the grab's first particle
    int exchangedA, exchangedB;
  };
  const Case cases[] = {
      // Sides 2-3 and 4-1 cross in the middle.
      {"lower corners swapped, nothing grabbed", {tl, tr, bl, br}, 1, 3, 4},
      {"lower corners swapped, corner 3 grabbing", {tl, tr, bl, br}, 3, 1, 2},
      {"lower corners swapped, corner 4 grabbing", {tl, tr, bl, br}, 4, 1, 2},
      // Sides 1-2 and 3-4 cross in the middle.
      {"right corners swapped, nothing grabbed", {tl, br, tr, bl}, 1, 2, 3},
      {"right corners swapped, corner 2 grabbing", {tl, br, tr, bl}, 2, 1, 4},
      {"right corners swapped, corner 4 grabbing", {tl, br, tr, bl}, 4, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.twisted);
    player.grab->p1 = body->P(c.grabbing);
    const Vec2 oldA = body->P(c.exchangedA)->oldp, oldB = body->P(c.exchangedB)->oldp;
    const int32_t idA = body->P(c.exchangedA)->id;

    RepairPlayerBody(world, player, random);

    std::array<Vec2, 4> expected = c.twisted;
    std::swap(expected[c.exchangedA - 1], expected[c.exchangedB - 1]);
    EXPECT_EQ(Positions(), expected);
    // Both positions move; the particles keep their ids.
    EXPECT_EQ(body->P(c.exchangedA)->oldp, oldB);
    EXPECT_EQ(body->P(c.exchangedB)->oldp, oldA);
    EXPECT_EQ(body->P(c.exchangedA)->id, idA);
    EXPECT_EQ(body->P(c.grabbing)->p, c.twisted[c.grabbing - 1]);
    // The result is a plain box again: a second repair changes nothing.
    UpdateBounds(world);
    RepairPlayerBody(world, player, random);
    EXPECT_EQ(Positions(), expected);
  }
}

TEST_F(BodyRepair, SquaresAndTrapezoidsAreLeftAlone) {
  const std::array<Vec2, 4> shapes[] = {
      {Vec2{0, 0}, Vec2{50, 0}, Vec2{50, 50}, Vec2{0, 50}},
      // Side lines meet far above the body.
      {Vec2{0, 0}, Vec2{50, 0}, Vec2{70, 50}, Vec2{-20, 50}},
      // A tilted slide shape.
      {Vec2{10, 0}, Vec2{80, 10}, Vec2{77, 35}, Vec2{7, 25}},
  };
  for (const auto& shape : shapes) {
    Place(shape);
    const Random before = random;
    RepairPlayerBody(world, player, random);
    EXPECT_EQ(Positions(), shape);
    Random replay = before;
    EXPECT_EQ(replay(1000), random(1000)) << "no random number was drawn";
  }
}

TEST_F(BodyRepair, ACollapsedBodyGetsEveryCornerNudgedByItsOwnRandomStep) {
  struct Case {
    const char* name;
    std::array<Vec2, 4> corners;
  };
  // Around the centre (0, 0): pairs of corners on one bearing, all on one line so that no sides
  // cross.
  const Case cases[] = {
      {"1 with 2, 3 with 4", {Vec2{0, -10}, Vec2{0, -20}, Vec2{0, 10}, Vec2{0, 20}}},
      {"1 with 4, 2 with 3", {Vec2{-10, 0}, Vec2{20, 0}, Vec2{10, 0}, Vec2{-20, 0}}},
      {"1 with 3, 2 with 4", {Vec2{0, -10}, Vec2{0, 10}, Vec2{0, -20}, Vec2{0, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.corners);
    body->center = {0, 0};
    std::array<Vec2, 4> olds{};
    for (int k = 1; k <= 4; ++k) olds[k - 1] = body->P(k)->oldp;
    Random replay = random;

    RepairPlayerBody(world, player, random);

    for (int k = 1; k <= 4; ++k) {
      const double dx = replay(40) / 10.0 - 2.0;
      const double dy = replay(40) / 10.0 - 2.0;
      EXPECT_EQ(body->P(k)->p.x, c.corners[k - 1].x + dx) << "corner " << k;
      EXPECT_EQ(body->P(k)->p.y, c.corners[k - 1].y + dy) << "corner " << k;
      EXPECT_LE(std::abs(dx), 2.0);
      EXPECT_EQ(body->P(k)->oldp, olds[k - 1]) << "only p moves";
    }
  }
}

TEST_F(BodyRepair, CornersThatOnlyPartlyShareBearingsAreNotNudged) {
  // 1 and 2 on one bearing, 3 and 4 apart: only one pair. Opposite sides are parallel.
  Place({Vec2{0, -10}, Vec2{0, -20}, Vec2{10, 10}, Vec2{10, 20}});
  body->center = {0, 0};
  const auto before = Positions();
  RepairPlayerBody(world, player, random);
  EXPECT_EQ(Positions(), before);
}

}  // namespace
}  // namespace tandem
