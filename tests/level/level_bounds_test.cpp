#include <gtest/gtest.h>

#include "level/level_reader.h"
#include "shell/contexts.h"
#include "shell/game.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

// A loaded level's bodies know their centre and bounds before the first physics step, so the
// first frame's player repair does not measure angles from the origin.
TEST(LoadLevel, ComputesCentresAndBoundsOfEveryBody) {
  support::TempDir dir;
  dir.Write("levels/far.lvl",
            "Entity(1.0,1.0,2,box)\r\n"
            "Particle(900,800,900,800,0.0,1.0,1,2,0)\r\n"
            "Particle(950,800,950,800,0.0,1.0,2,2,0)\r\n"
            "Particle(950,850,950,850,0.0,1.0,3,2,0)\r\n"
            "Particle(900,850,900,850,0.0,1.0,4,2,0)\r\n");
  support::FakePlatform platform(dir.Path());
  Game game(platform, 1);
  InitWorldEntity(game.sim.world);
  ASSERT_TRUE(LoadLevel(game, "levels\\far.lvl"));
  const Entity& box = game.sim.world.entities[1];
  EXPECT_EQ(box.center.x, 925.0);
  EXPECT_EQ(box.center.y, 825.0);
  EXPECT_EQ(box.min.x, 900.0);
  EXPECT_EQ(box.max.y, 850.0);
}

}  // namespace
}  // namespace tandem
