#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics/construction.h"
#include "physics/step_physics.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

struct Pile {
  double width = 0.0;  // the container spans x from 0 to width, the floor is y = 0
};

// Boxes of 50 x 50 in staggered rows above a floor between two walls.
Pile BuildPile(World& world, int boxes) {
  const int columns = std::max(4, static_cast<int>(std::sqrt(static_cast<double>(boxes))));
  Pile pile;
  pile.width = columns * 60 + 40;
  CreateHalfSpace(world, 0, 0, 1.0f, 0.0f);
  CreateHalfSpace(world, 0, 0, 0.0f, 1.0f);
  CreateHalfSpace(world, static_cast<int32_t>(pile.width), 0, 0.0f, -1.0f);
  for (int k = 0; k < boxes; ++k) {
    const int row = k / columns;
    const int x = 10 + (k % columns) * 60 + (row % 2) * 25;
    const int y = -(row + 1) * 60;
    CreateBox(world, x, y, x + 50, y + 50, 1, 0.5, 1.0, 1);
  }
  return pile;
}

// How far any particle lies outside the container (0 when all are inside).
double WorstEscape(const World& world, const Pile& pile) {
  double worst = 0.0;
  for (int k = 1; k <= world.particleCount; ++k) {
    const Vec2 p = world.particles[k].p;
    worst = std::max({worst, -p.x, p.x - pile.width, p.y});
  }
  return worst;
}

void RunPile(int boxes, int frames) {
  World world;
  ResetWorld(world);
  const Pile pile = BuildPile(world, boxes);
  double worst = 0.0;
  for (int frame = 0; frame < frames; ++frame) {
    StepPhysics(world);
    ASSERT_TRUE(AllPositionsFinite(world)) << "frame " << frame;
    worst = std::max(worst, WorstEscape(world, pile));
  }
  ::testing::Test::RecordProperty("worst_escape_px", std::to_string(worst));
  std::printf("%d boxes, %d frames: worst escape %.4f px\n", boxes, frames, worst);
  // Body pushes after the last half-space pass may leave a particle a little inside a wall.
  EXPECT_LT(worst, 2.0);
}

TEST(BoxPile, SmallPileStaysInsideItsContainer) { RunPile(60, 800); }

// The full-size run: --gtest_also_run_disabled_tests --gtest_filter=BoxPile.DISABLED_*
TEST(BoxPile, DISABLED_FiveHundredBoxesForThreeThousandFrames) { RunPile(500, 3000); }

}  // namespace
}  // namespace tandem
