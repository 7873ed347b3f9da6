/*
 * Checks the plane geometry helpers on hand-worked values, with y growing downwards as on a
 * screen. Ordinary inputs stand beside the degenerate ones: a point on the centre, parallel lines,
 * a line of one point and a body without particles. LineIntersection returns only whether the
 * lines meet and leaves the point in the world, so a caller has to read it before the next call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/construction.h"
#include "physics/geometry.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

TEST(AngleOfPoint, BearingsGrowClockwiseFromUp) {
  // The arctangent of infinity is a quarter turn. The expected angles are put together from atan
  // results and kPi because they are compared exactly; up left, for instance, is a full turn less
  // an eighth.
  const double right = std::atan(std::numeric_limits<double>::infinity());
  const double diagonal = std::atan(1.0);
  struct Case {
    Vec2 point;
    double want;
  };
  const Case cases[] = {
      {{10, 5}, 0.0},                   // straight up
      {{11, 10}, right},                // straight right
      {{10, 20}, kPi},                  // straight down
      {{0, 10}, kPi + right},           // straight left
      {{11, 9}, diagonal},              // up right
      {{11, 11}, kPi - diagonal},       // down right
      {{9, 11}, kPi + diagonal},        // down left
      {{9, 9}, 2.0 * kPi - diagonal},   // up left
      {{10, 10}, kPi},                  // on the centre
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AngleOfPoint({10, 10}, c.point), c.want) << c.point.x << "," << c.point.y;
  }
}

TEST(LineIntersection, CrossingParallelAndDegenerateLines) {
  World world;
  struct Case {
    Vec2 a1, a2, b1, b2;
    bool meets;
    Vec2 want;
  };
  // The last three rows show that a failed call still writes a point, namely the first point of
  // the first line.
  const Case cases[] = {
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
      {{0, 3}, {10, 3}, {7, -4}, {7, 40}, true, {7, 3}},     // horizontal meets vertical
      {{2, 0}, {2, 10}, {0, 6}, {5, 6}, true, {2, 6}},       // vertical meets horizontal
      {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false, {0, 0}},     // parallel
      {{1, 1}, {3, 3}, {8, 0}, {6, -2}, false, {1, 1}},      // parallel, opposite directions
      {{4, 4}, {4, 4}, {0, 0}, {10, 3}, false, {4, 4}},      // a line of one point
  };
  for (const Case& c : cases) {
    // A value that no case expects keeps the previous result from passing for a new one.
    world.lineIntersection = {-99, -99};
    EXPECT_EQ(LineIntersection(world, c.a1, c.a2, c.b1, c.b2), c.meets);
    EXPECT_NEAR(world.lineIntersection.x, c.want.x, 1e-12);
    EXPECT_NEAR(world.lineIntersection.y, c.want.y, 1e-12);
  }
}

TEST(SideOfLine, SignedDistanceIsPositiveOnTheRightHandSide) {
  struct Case {
    float x1, y1, x2, y2, px, py;
    int32_t rx, ry;
    float want;
  };
  // The value is the cross product divided by the line's length. For the line to (3, 4) and the
  // point (4, -3) that is (3 * -3 - 4 * 4) / 5 = -5. A reference point on the negative side flips
  // the sign, so a point on the reference's own side comes out positive. A line of one point gives
  // 0 instead of a division by zero.
  const Case cases[] = {
      {0, 0, 10, 0, 5, 3, 0, 0, 3.0f},      // pointing right: below is positive
      {0, 0, 10, 0, 5, -3, 0, 0, -3.0f},
      {0, 0, 0, 10, 4, 5, 0, 0, -4.0f},     // pointing down: right of it is negative
      {0, 0, 10, 0, 5, -3, 5, -9, 3.0f},    // reference above turns the sign
      {0, 0, 10, 0, 5, -3, 5, 9, -3.0f},    // reference below keeps it
      {0, 0, 3, 4, 4, -3, 0, 0, -5.0f},
      {1, 1, 1, 1, 5, 5, 0, 0, 0.0f},       // a line of one point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SideOfLine(c.x1, c.y1, c.x2, c.y2, c.px, c.py, c.rx, c.ry), c.want)
        << c.px << "," << c.py << " ref " << c.rx << "," << c.ry;
  }
}

TEST(PointInBody, SquareInAnyParticleOrder) {
  World world;
  ResetWorld(world);
  const Vec2 corners[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  // Joined as stored, the last two orders would give an outline that crosses itself, yet the
  // answers must be those for the plain square.
  const int orders[][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {0, 2, 1, 3}, {2, 0, 3, 1}};
  for (const auto& order : orders) {
    Entity* body = CreateEntity(world, 1.0f, 0.0f);
    for (int k : order) {
      CreateParticle(world, body, static_cast<float>(corners[k].x), static_cast<float>(corners[k].y));
    }
    // The centre is set by hand because UpdateBounds is not run here.
    body->center = {20, 20};
    EXPECT_TRUE(PointInBody(*body, 20, 20));
    EXPECT_TRUE(PointInBody(*body, 1, 38));
    EXPECT_FALSE(PointInBody(*body, 41, 20));
    EXPECT_FALSE(PointInBody(*body, 20, -1));
    EXPECT_FALSE(PointInBody(*body, -5, -5));
  }
  Entity* empty = CreateEntity(world, 1.0f, 0.0f);
  EXPECT_FALSE(PointInBody(*empty, 0, 0));
}

}  // namespace
}  // namespace tandem
