/*
 * Each test builds its own state, runs one entry point of the shell and compares the fields it
 * leaves behind. The frame counter is driven by a fake clock, and the command line parser by
 * literal argument arrays. The remaining tests set up a `Game` on a `FakePlatform` over a
 * temporary directory, call `InitWorldEntity` before they add anything, then clear the scene or
 * open the editor. They check both what is emptied and what has to survive, so a reset that clears
 * too much fails as surely as one that clears too little.
 */
#include <gtest/gtest.h>

#include "frontend/editor.h"
#include "gameplay/weather.h"
#include "physics/construction.h"
#include "shell/contexts.h"
#include "shell/fps.h"
#include "shell/game.h"
#include "shell/run_options.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

using support::FakePlatform;
using support::TempDir;

TEST(UpdateFps, ChangesOnlyAfterMoreThanASecond) {
  TempDir dir;
  FakePlatform platform(dir.Path());
  ShellState shell;
  // One `shell` runs through all the steps, so their order matters. The call at tick 1001 is the
  // fourth since tick 0 and more than 1000 past it, so fps becomes 4 and the counter restarts at
  // 0. Tick 2001 is exactly 1000 past 1001 and changes nothing; tick 2002 closes the next interval
  // with its third call, giving 3.
  struct Step {
    uint64_t tick;
    int fps;
    int frameCounter;
  } steps[] = {{0, 0, 1}, {500, 0, 2}, {1000, 0, 3}, {1001, 4, 0}, {1500, 4, 1}, {2001, 4, 2},
               {2002, 3, 0}};
  for (const Step& step : steps) {
    platform.ticks = step.tick;
    UpdateFps(shell, platform);
    EXPECT_EQ(shell.fps, step.fps) << step.tick;
    EXPECT_EQ(shell.frameCounter, step.frameCounter) << step.tick;
  }
  EXPECT_EQ(shell.lastTick, 2002.0);
}

TEST(RunOptions, ParsesTheHeadlessRunner) {
  const char* argv[] = {"tandem", "--headless", "--level", "levels\\world_1.lvl", "--frames",
                        "600", "--seed", "42", "--data", "/tmp/d", "--dump", "s.json",
                        "--screenshot", "s.png", "--input", "in.txt", "--dump-at", "1,30,600"};
  RunOptions options;
  std::string error;
  // The 18 is the number of entries in `argv`, program name included, and must be changed along
  // with the array.
  ASSERT_TRUE(ParseRunOptions(18, argv, options, error)) << error;
  EXPECT_EQ(options.dumpFrames, (std::vector<int64_t>{1, 30, 600}));
  EXPECT_TRUE(options.headless);
  EXPECT_FALSE(options.menu);
  EXPECT_EQ(options.level, "levels\\world_1.lvl");
  EXPECT_EQ(options.frames, 600);
  EXPECT_EQ(options.seed, 42u);
  EXPECT_EQ(options.dataDirectory, "/tmp/d");
  EXPECT_EQ(options.dumpPath, "s.json");
  EXPECT_EQ(options.screenshotPath, "s.png");
  EXPECT_EQ(options.inputScript, "in.txt");
}

TEST(RunOptions, RejectsMalformedCommandLines) {
  // The frame list rejects an empty entry in the middle (`5,,6`) or at the end (`7,`), and also
  // frame 0, while the test above accepts 1 as a frame.
  const std::vector<std::vector<const char*>> cases = {
      {"tandem", "--frames"}, {"tandem", "--frames", "ten"}, {"tandem", "--frames", "-1"},
      {"tandem", "--bogus"},  {"tandem", "--save-level", "in"},
      {"tandem", "--dump", "d.json", "--dump-at", "5,,6"},
      {"tandem", "--dump", "d.json", "--dump-at", "0"},
      {"tandem", "--dump", "d.json", "--dump-at", "7,"},
      {"tandem", "--dump-at", "5"}};  // the dumps need a file name
  for (const auto& argv : cases) {
    RunOptions options;
    std::string error;
    // No null pointer ends these arrays, so the parser has to go by the count: with a lone
    // `--frames`, reading the missing value would run past the vector.
    EXPECT_FALSE(ParseRunOptions(static_cast<int>(argv.size()), argv.data(), options, error))
        << argv.back();
    EXPECT_FALSE(error.empty());
  }
}

TEST(ClearScene, EmptiesTheLevelListsButKeepsMessages) {
  TempDir dir;
  FakePlatform platform(dir.Path());
  Game game(platform, 1);
  InitWorldEntity(game.sim.world);
  game.sim.level.regions.push_back({});
  game.sim.level.lights.push_back({});
  game.sim.level.markers.push_back({});
  game.sim.triggers.list.push_back({});
  // The count is stored apart from the list and deliberately differs from its size of one, so
  // emptying the list alone would not pass.
  game.sim.triggers.triggerCount = 4;
  game.sim.board.tips.push_back({});
  game.sim.board.messages.push_back({});
  game.sim.world.portals.push_back({});
  game.sim.world.nextPortalId = 9;
  ClearScene(game.sim);
  EXPECT_TRUE(game.sim.level.regions.empty());
  EXPECT_TRUE(game.sim.level.lights.empty());
  EXPECT_TRUE(game.sim.level.markers.empty());
  EXPECT_TRUE(game.sim.triggers.list.empty());
  EXPECT_EQ(game.sim.triggers.triggerCount, 0);
  EXPECT_TRUE(game.sim.board.tips.empty());
  EXPECT_EQ(game.sim.board.messages.size(), 1u);
  EXPECT_TRUE(game.sim.world.portals.empty());
  // Portal numbering carries on across a clear, although the portals themselves are gone.
  EXPECT_EQ(game.sim.world.nextPortalId, 9);
  EXPECT_EQ(game.sim.world.nextEntityId, 2);
}

// A weather particle outlives a level load, and so do its fire and its trail: a fire-rain rock burns
// until it is removed itself. The buffs and trails of the level go.
TEST(ClearWorld, WeatherParticlesKeepTheirFireAndTrails) {
  TempDir dir;
  FakePlatform platform(dir.Path());
  Game game(platform, 1);
  InitWorldEntity(game.sim.world);
  EffectState& fx = game.sim.effectState;
  Entity* box = CreateBox(game.sim.world, 0, 0, 50, 50, 1, 1.0, 1.0, 1);
  AddFireBuff(fx.buffs, game.sim.world.random, FollowEntityCenter(game.sim.world, *box), -1);
  CreateTrail(fx.trails, FollowMouse(game.sim.camera.mouseWorld), 20, 2, 12);
  const WeatherContext weather{game.sim.weather, fx, game.sim.world, game.sim.camera, game.sim.world.random, 50};
  game.sim.weather.spawn.name = "firerain";
  const int32_t rock = SpawnWeatherParticle(weather, 300, 300);
  game.sim.weather.spawn.name = "rain";
  const int32_t drop = SpawnWeatherParticle(weather, 400, 300);
  // The two fires are those of the box and the rock; the two trails are those of the mouse and the
  // drop. Only the second of each pair belongs to a weather particle.
  ASSERT_EQ(fx.buffs.Size(), 2u);
  ASSERT_EQ(fx.trails.Size(), 2u);

  ClearScene(game.sim);
  ASSERT_EQ(fx.buffs.Size(), 1u);
  EXPECT_EQ(fx.buffs[0].name, "fire");
  // A survivor must still name the slot that the spawn returned, so an entry that moves up in its
  // list keeps its target.
  EXPECT_EQ(fx.buffs[0].target.slot, rock);
  ASSERT_EQ(fx.trails.Size(), 1u);
  EXPECT_EQ(fx.trails[0].anchor.slot, drop);
  // The rock keeps burning in the new level until it goes.
  UpdateBuffs(fx, game.sim.world, game.sim.camera, game.sim.world.random);
  ASSERT_EQ(fx.buffs.Size(), 1u);
  RemoveWeatherParticle(fx, game.sim.world, game.sim.camera.mouseWorld, rock);
  // The fire ends with the removal itself, with no `UpdateBuffs` in between.
  EXPECT_EQ(fx.buffs.Size(), 0u);
}

// The editor stops the debris it finds, so none of it comes back at its old place in the first
// frame of a test play.
TEST(OpenEditor, FreesTheEffectParticles) {
  TempDir dir;
  FakePlatform platform(dir.Path());
  Game game(platform, 1);
  InitWorldEntity(game.sim.world);
  EffectParticleTable& table = game.sim.effectState.particles;
  for (int k = 0; k < 5; ++k) ASSERT_NE(CreateEffectParticle(table, 100 * k, 100, 3, -5, 9), 0);
  // The handle is taken while slot 1 is in use, to be resolved after the particle is gone.
  const FollowedPosition first = FollowEffectParticle(table, 1);
  OpenEditor(EditorOf(game));
  EXPECT_EQ(table.count, 0);
  UpdateBuffs(game.sim.effectState, game.sim.world, game.sim.camera, game.sim.world.random);
  EXPECT_EQ(table.count, 0);
  // A zero count does not prove the slots are free, so each id is checked too. Slots run from 1 to
  // `kMaxEffectParticles` inclusive.
  for (int32_t slot = 1; slot <= kMaxEffectParticles; ++slot) ASSERT_EQ(table.slots[slot].id, 0);
  const PositionSources sources{game.sim.world, table, game.sim.camera.mouseWorld,
                                game.sim.effectState.weatherParticles};
  // This comes before slot 1 is filled again, so the old handle is tested against an empty slot.
  EXPECT_FALSE(ResolvePosition(sources, first.handle).has_value());
  // New debris starts again from the first slot.
  EXPECT_EQ(CreateEffectParticle(table, 0, 0, 0, 0, 9), 1);
}

}  // namespace
}  // namespace tandem
