#include "shell/game_keys.h"

#include <gtest/gtest.h>

#include "gameplay/player_control.h"
#include "gameplay/player_fixture.h"
#include "gui/window.h"
#include "shell/contexts.h"

namespace tandem {
namespace {

using testing::BoxLines;
using testing::PlayerFixture;

class GameKeys : public ::testing::Test, public PlayerFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }

  // Player 1's part of a level frame: the game keys around the steering.
  void PlayerOneFrame() {
    HandleDisplayKeys(game);
    UpdatePlayer1(PlayersOf(game));
    HandleRestartKey(game);
  }
};

TEST_F(GameKeys, DisplayAndLevelKeysActOnRelease) {
  DisplaySwitches& d = game.display;
  Keys({59, 60, 62, 63});  // held only: nothing happens
  PlayerOneFrame();
  EXPECT_EQ(d.showTriggerDebug, 0);

  Keys({}, {59, 60, 62, 63});
  PlayerOneFrame();
  EXPECT_EQ(d.showTriggerDebug, 1);
  EXPECT_EQ(d.showWireframe, 1);
  EXPECT_EQ(d.showWeather, 0);
  EXPECT_EQ(d.showWater, 0);

  // F3: textures off switch the wireframe on; on again leaves the wireframe as it is.
  d.showWireframe = 0;
  Keys({}, {61});
  PlayerOneFrame();
  EXPECT_EQ(d.showTextures, 0);
  EXPECT_EQ(d.showWireframe, 1);
  PlayerOneFrame();
  EXPECT_EQ(d.showTextures, 1);
  EXPECT_EQ(d.showWireframe, 1);

  // Space stores the level to continue with, but not the editor's scratch copy in a test play.
  Keys({}, {57});
  PlayerOneFrame();
  EXPECT_EQ(dir.Read("level.ini"), "Level(levels\\test.lvl)");
  const std::string level = game.sim.progress.levelPath;
  game.sim.progress.levelPath = "editor.tmp";
  PlayerOneFrame();
  EXPECT_EQ(dir.Read("level.ini"), "Level(levels\\test.lvl)");
  game.sim.progress.levelPath = level;
}

TEST_F(GameKeys, ReturnClosesTheWindowsAndReloadsTheLevel) {
  for (int i = 0; i < 20; ++i) Frame({testing::kRight});
  CreateWindow(game.sim.gui, 10, 10, 200, 100, "info");
  game.sim.script.infoWindowY = 220;  // two info windows were opened
  const Vec2 start{100, 850};
  ASSERT_FALSE(Body(0).P(1)->p == start);

  Keys({}, {28});
  PlayerOneFrame();

  EXPECT_TRUE(game.sim.gui.windows.empty());
  EXPECT_EQ(game.sim.script.infoWindowY, 16);
  EXPECT_EQ(Body(0).P(1)->p, start);
  EXPECT_EQ(game.sim.world.spins.size(), 2u);
  EXPECT_EQ(game.sim.players[0].grab->e, 0.0f);
  EXPECT_EQ(Body(1).type, "player2");

  // The same key on a level that lost player 2 ends the game with a message box.
  WriteFile("levels\\test.lvl", BoxLines("player", 2, 1, 1, 100, 850));
  EXPECT_THROW(PlayerOneFrame(), GameExit);
  ASSERT_FALSE(platform.boxes.empty());
  EXPECT_EQ(platform.boxes.back().title, "Error");
  EXPECT_EQ(platform.boxes.back().text, "no player2 found !");
}

}  // namespace
}  // namespace tandem
