#include <gtest/gtest.h>

#include "gui/menu_fixture.h"

namespace tandem {
namespace {

// Each menu scene brings its own blink buff and mouse trail; a rebuilt scene does not pile them
// up, and a frame of the trail follows the mouse.
TEST(MenuEffects, EachSceneHasOneBlinkBuffAndOneMouseTrail) {
  MenuFixture f;
  for (int build = 0; build < 3; ++build) {
    BuildMenuScene(FrontendOf(f.game));
    const EffectState& fx = f.game.sim.effectState;
    ASSERT_EQ(fx.buffs.Size(), 1u);
    EXPECT_EQ(fx.buffs[0].name, "blink");
    EXPECT_EQ(fx.buffs[0].duration, -1);
    EXPECT_EQ(fx.buffs[0].target.owner, PositionOwner::kMouse);
    ASSERT_EQ(fx.trails.Size(), 1u);
    EXPECT_EQ(fx.trails[0].pointCount, 20);
    EXPECT_EQ(fx.trails[0].width, 15);
    EXPECT_EQ(fx.trails[0].image, 3);
    EXPECT_EQ(fx.trails[0].anchor.owner, PositionOwner::kMouse);
  }
  f.stepPhysics = false;
  f.Frame(321, 123, false);
  UpdateBuffs(f.game.sim.effectState, f.game.sim.world, f.game.sim.camera, f.game.sim.world.random);
  EXPECT_EQ(f.game.sim.effectState.buffs[0].pos, (Vec2{321, 123}));
}

}  // namespace
}  // namespace tandem
