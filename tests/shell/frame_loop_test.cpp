#include "shell/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/player_fixture.h"
#include "platform/key_codes.h"
#include "shell/game.h"

namespace tandem {
namespace {

using testing::BoxLines;
using testing::PlayerFixture;

std::vector<std::string> Names(std::span<const PassStep> steps) {
  std::vector<std::string> names;
  for (const PassStep& step : steps) names.push_back(step.name);
  return names;
}

// The order of work of both loops: any two steps swapped fails here.
TEST(LoopOrder, MenuAndLevelPassesRunTheirStepsInOrder) {
  EXPECT_EQ(Names(MenuPass()),
            (std::vector<std::string>{"ClearSoundEvents", "TakeWindowEvents", "SetBackgroundVolume", "ScreenActive",
                                      "PollInput", "HandleScreenshotKey", "UpdateFps", "TakeMouse",
                                      "StepPhysics", "UpdateWorldEffects", "StepLiquids",
                                      "UpdateMenuScene", "UpdateWeather", "AgeTrails",
                                      "ResetCurrentWindow", "RenderFrame", "UpdateBuffs",
                                      "UpdateWindows", "PlaySounds"}));
  EXPECT_EQ(
      Names(LevelPass()),
      (std::vector<std::string>{
          "ClearSoundEvents", "TakeWindowEvents",  "PollInput",          "HandleScreenshotKey", "HandlePause",
          "RepairPlayerBody1", "HandleDisplayKeys",  "UpdatePlayer1",       "HandleRestartKey",
          "UpdatePlayer2",     "RepairPlayerBody2",  "UpdateCamera",        "ScreenActive",
          "TakeMouse",         "UpdateBuffs",        "UpdateWeather",       "AgeTrails",
          "ResetCurrentWindow", "RenderFrame",       "StepPhysics",         "UpdateWorldEffects",
          "StepLiquids",       "UpdateFps",          "EvaluateTriggers",    "UpdateTips",
          "UpdateWindows",     "UpdateMessages",     "PlaySounds"}));
}

class LevelLoop : public ::testing::Test, public PlayerFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    game.run.frameLimit = 10;  // a loop that misses Escape ends the test instead of hanging
  }

  // Escape is released at the given keyboard poll.
  void ReleaseEscapeAtPoll(int poll) {
    platform.onPollKeyboard = [this, poll](int at) {
      platform.releasedKeys.clear();
      if (at == poll) platform.releasedKeys.insert(kKeyEscape);
    };
  }

  int Flips() const { return static_cast<int>(platform.CallsOf("flip").size()); }
};

TEST_F(LevelLoop, RunsPassesUntilEscapeIsReleased) {
  ReleaseEscapeAtPoll(3);
  ASSERT_NO_THROW(RunLevelLoop(game));
  EXPECT_EQ(game.run.passes, 3);
  EXPECT_EQ(Flips(), 3);
  EXPECT_TRUE(platform.mouseCaptured);
  EXPECT_EQ(game.display.showCursor, 0);
}

// While the screen is inactive a pass only lets the mouse go and sleeps; Escape still ends the
// loop after such a pass.
TEST_F(LevelLoop, EscapeIsSeenAfterAPassCutShortByAnInactiveScreen) {
  platform.screenActive = false;
  platform.mouseCaptured = true;
  ReleaseEscapeAtPoll(1);
  ASSERT_NO_THROW(RunLevelLoop(game));
  EXPECT_EQ(game.run.passes, 1);
  EXPECT_EQ(Flips(), 0);
  EXPECT_EQ(platform.sleeps, 1);
  EXPECT_EQ(platform.ticks, 20u);
  EXPECT_FALSE(platform.mouseCaptured);
  EXPECT_EQ(game.sim.script.levelFrame, 0);  // no trigger evaluation either
}

// The render comes before the physics step: a frame shows where player 1 was before its own step.
TEST_F(LevelLoop, AFrameShowsTheStateBeforeItsPhysicsStep) {
  ASSERT_TRUE(Start(BoxLines("player", 2, 1, 1, 100, 300) + BoxLines("player2", 3, 5, 7, 600, 850) +
                    "HalfSpace(0,900,1.000000,0.000000,grass)\r\n"));
  Entity& body = game.sim.world.entities[game.sim.players[0].entity];
  for (int k = 1; k <= body.particleCount; ++k) body.P(k)->oldp.y -= 10.0;  // falling fast
  const Vec2 before = body.center;
  ReleaseEscapeAtPoll(1);
  RunLevelLoop(game);
  ASSERT_GT(body.center.y, before.y + 5.0);
  std::string shown;
  for (const auto& text : platform.CallsOf("text")) {
    if (text.y == 50 && text.x == 0) shown = text.text;
  }
  EXPECT_EQ(shown,
            std::to_string(RoundToInt(before.x)) + "/" + std::to_string(RoundToInt(before.y)));
}

// Tips and messages age after the trigger evaluation of the same pass.
TEST_F(LevelLoop, TipsAndMessagesAgeInThePassThatCreatedThem) {
  ASSERT_TRUE(
      Start(DefaultLevel() +
            "NewTrigger\r\nAction(createtip(t,100,1,2,3))\r\n"
            "Action(createcommandcallback(m,100,4,5,6))\r\nAction(deletethistrigger())\r\n"));
  ReleaseEscapeAtPoll(1);
  RunLevelLoop(game);
  ASSERT_EQ(game.sim.board.tips.size(), 1u);
  EXPECT_EQ(game.sim.board.tips.front().life, 99);
  ASSERT_EQ(game.sim.board.messages.size(), 1u);
  EXPECT_EQ(game.sim.board.messages.front().life, 99);
  EXPECT_EQ(game.sim.script.levelFrame, 1);
}

// Start-up leaves every setting the game starts with; the settings step reads the files beside.
TEST(StartUp, SetsTheDefaultsBeforeTheSettingsStep) {
  support::TempDir dir;
  dir.Write("settings.ini", "ScreenSolution(1024,768)\r\nWindowed(1)\r\n");
  dir.Write("level.ini", "");
  support::FakePlatform platform(dir.Path());
  platform.modes = {{1024, 768, 32, 60}};
  Game game(platform, 1);
  StartUp(game);

  const World& world = game.sim.world;
  EXPECT_EQ(world.timestep, 0.5);
  EXPECT_EQ(world.substeps, 10);
  EXPECT_EQ(world.gravity, (Vec2{0.0, 1.0}));
  EXPECT_EQ(world.damping, 0.0);
  EXPECT_EQ(world.broadPhaseMargin, 2.0);
  EXPECT_EQ(world.maxStep, 50.0);
  EXPECT_EQ(world.nextParticleId, 1);
  EXPECT_EQ(world.nextConstraintId, 1);
  EXPECT_EQ(world.nextContactId, 1);
  EXPECT_EQ(world.nextPortalId, 1);
  EXPECT_EQ(world.nextEntityId, 2);  // the world entity took id 1
  EXPECT_EQ(world.entities[0].id, 1);
  EXPECT_EQ(world.entities[0].m, 1.0f);

  EXPECT_EQ(game.sim.camera.cameraMode, 1);
  EXPECT_EQ(game.sim.progress.levelDirectory, "levels\\");
  EXPECT_EQ(game.sim.progress.levelPath, "levels\\new.lvl");  // level.ini names no level
  EXPECT_EQ(game.sim.progress.menuAction, MenuAction::kNone);
  EXPECT_EQ(game.shell.fps, 0);
  const DisplaySwitches& d = game.display;
  EXPECT_EQ(d.showTextures, 1);
  EXPECT_EQ(d.showWeather, 1);
  EXPECT_EQ(d.showWater, 1);
  EXPECT_EQ(d.showWireframe, 0);
  EXPECT_EQ(d.showParticles, 0);
  EXPECT_EQ(d.showTriggerDebug, 0);
  EXPECT_EQ(d.showCursor, 1);
  EXPECT_EQ(game.settings.soundVolume, 100);
  EXPECT_EQ(game.sim.weather.choice.weatherName, "rain");
  EXPECT_EQ(game.sim.script.infoWindowY, 16);
  EXPECT_EQ(game.sim.board.tipPulse, 1);
  EXPECT_EQ(game.sim.board.tipPulseStep, 1);

  // The settings step then read settings.ini: the screen size, the zoom that follows from it
  // (1 - width / 1280) and the windowed flag.
  EXPECT_EQ(game.sim.camera.screenWidth, 1024.0);
  EXPECT_EQ(game.sim.camera.zoom, 1.0 - 1024.0 / 1280.0);
  EXPECT_EQ(game.settings.windowed, 1);
  EXPECT_EQ(platform.openedWidth, 1024);
  EXPECT_TRUE(platform.openedWindowed);
}

// Without settings.ini the defaults hold when the settings step fails: 1280 x 1024, zoom 0, full
// screen.
TEST(StartUp, ScreenDefaultsStandUntilSettingsSayOtherwise) {
  support::TempDir dir;
  support::FakePlatform platform(dir.Path());
  Game game(platform, 1);
  try {
    StartUp(game);
    FAIL() << "a missing settings.ini ends the game";
  } catch (const GameExit& exit) {
    EXPECT_EQ(exit.reason, ExitReason::kShutdown);
    EXPECT_EQ(exit.message, "Error: error in the settings.ini !");
  }
  EXPECT_EQ(game.sim.camera.screenWidth, 1280.0);
  EXPECT_EQ(game.sim.camera.screenHeight, 1024.0);
  EXPECT_EQ(game.sim.camera.zoom, 0.0);
  EXPECT_EQ(game.sim.camera.zoomSetting, 0.0);
  EXPECT_EQ(game.settings.windowed, 0);
}

}  // namespace
}  // namespace tandem
