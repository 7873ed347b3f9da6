/*
 * Follows sparks from their creation to their removal. Both tests copy the random generator before
 * the call under test and draw from the copy afterwards, so the expected values come from the same
 * sequence. That ties them to the order of the draws in the spark code. The second test also reads
 * back the boxes recorded by a fake platform.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/sparks.h"
#include "physics/rotate_point.h"
#include "physics/world.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

TEST(Sparks, ABurstThrowsCountSparksFromOnePointWithRandomSpeedAndDirection) {
  SparkList sparks;
  Random random{11};
  Random replay = random;
  CreateSparkBurst(sparks, random, 120, -40, 5, 100, 110, 255, 0.2f);
  ASSERT_EQ(sparks.size(), 5u);
  for (const Spark& s : sparks) {
    // Speed is drawn before direction, so these two lines must keep their order; a draw of 15
    // gives a speed of 1.5.
    const double speed = static_cast<float>(replay(25) / 10.0);
    const Vec2 v = RotatePoint(0.0, -speed, 0.0, 0.0, replay(360));
    EXPECT_EQ(s.x, 120.0f);
    EXPECT_EQ(s.y, -40.0f);
    EXPECT_EQ(s.vx, static_cast<float>(v.x));
    EXPECT_EQ(s.vy, static_cast<float>(v.y));
    EXPECT_LE(std::hypot(s.vx, s.vy), 2.5f + 1e-6f);
    EXPECT_EQ(s.size, 2.0f);
    EXPECT_EQ(s.fade, 10);
    EXPECT_EQ(s.red, 100.0f);
    EXPECT_EQ(s.green, 110.0f);
    EXPECT_EQ(s.blue, 255.0f);
    EXPECT_EQ(s.ax, 0.0);
    EXPECT_EQ(s.ay, static_cast<double>(0.2f));
  }
}

TEST(Sparks, DrawingShowsEachSparkThenMovesAndFadesItUntilBlack) {
  support::TempDir dir;
  support::FakePlatform platform{dir.Path()};
  SparkList sparks;
  CreateSpark(sparks, 100, 50, 1.5f, -2.0f, 3, 12, 0, 250);
  sparks.back().ay = 0.25;
  CreateSpark(sparks, 10, 10, 0.0f, 0.0f, 2, 0, 0, 0);  // already black: drawn once, then gone
  Random random{3};
  Random replay = random;

  DrawSparks(sparks, platform, random, 10, 20);

  const auto boxes = platform.CallsOf("box");
  ASSERT_EQ(boxes.size(), 2u);
  // Top-left at (100 - 1.5 - 10, 50 - 1.5 - 20) = (88.5, 28.5), halves to even.
  EXPECT_EQ(boxes[0].x, 88);
  EXPECT_EQ(boxes[0].y, 28);
  EXPECT_EQ(boxes[0].width, 3);
  EXPECT_EQ(boxes[0].height, 3);
  EXPECT_TRUE(boxes[0].filled);
  EXPECT_EQ(boxes[0].color.r, 12);
  EXPECT_EQ(boxes[0].color.b, 250);
  // Centred like the first box: 10 - 1 - 10 = -1 and 10 - 1 - 20 = -11.
  EXPECT_EQ(boxes[1].x, -1);
  EXPECT_EQ(boxes[1].y, -11);

  ASSERT_EQ(sparks.size(), 1u);
  const Spark& s = sparks.front();
  EXPECT_EQ(s.vx, 1.5f);
  // Acceleration is added before the move: -2 + 0.25 = -1.75, then y = 50 - 1.75 = 48.25.
  EXPECT_EQ(s.vy, -1.75f);
  EXPECT_EQ(s.x, 101.5f);
  EXPECT_EQ(s.y, 48.25f);
  // One draw per channel, in the order red, green, blue, with 0 as the floor.
  EXPECT_EQ(s.red, std::max(0.0f, 12.0f - replay(10)));
  EXPECT_EQ(s.green, std::max(0.0f, 0.0f - replay(10)));
  EXPECT_EQ(s.blue, std::max(0.0f, 250.0f - replay(10)));

  // Fading at most 10 per channel and frame, the spark lives a while and then disappears for good.
  int frames = 1;
  // The limit of 100 ends the loop even if a spark never goes away.
  while (!sparks.empty() && frames < 100) {
    DrawSparks(sparks, platform, random, 0, 0);
    ++frames;
  }
  EXPECT_TRUE(sparks.empty());
  EXPECT_GE(frames, 250 / 10 + 1);
}

}  // namespace
}  // namespace tandem
