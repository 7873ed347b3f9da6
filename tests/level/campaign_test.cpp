// The campaign: every level's recorded solution brings both players to the goal, and the simple
// ways of playing that a puzzle for two must defeat never do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/backends.h"
#include "platform/shutdown.h"
#include "script/variables.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "support/fake_platform.h"
#include "support/headless_run.h"

namespace tandem {
namespace {

constexpr int kLevels = 12;

std::string LevelPath(int level) { return "levels\\world_" + std::to_string(level) + ".lvl"; }

// Both players reached the goal: the ending moved the game on to the next level, or the last
// level marked itself done.
bool GoalReached(Game& game, const std::string& levelPath) {
  if (game.sim.progress.levelPath != levelPath) return true;
  const Variable* done = FindVariable(game.sim.script.variables, "done");
  return done != nullptr && done->value == "1";
}

// One level frame in the game's order of work; without drawing when draw is false.
void RunLevelFrame(Game& game, bool draw) {
  for (const PassStep& step : LevelPass()) {
    if (!draw && std::string(step.name) == "RenderFrame") continue;
    if (!step.run(game)) break;
  }
}

// The game started on a level of a copy of the built data, as the headless runner starts it.
struct LevelGame {
  support::GameDataCopy data;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Game> game;

  void Start(std::unique_ptr<Platform> from, const std::string& levelPath) {
    platform = std::move(from);
    game = std::make_unique<Game>(*platform, 1);
    StartUp(*game);
    game->sim.progress.levelPath = levelPath;
    std::string failure;
    ASSERT_TRUE(StartPlay(*game, failure)) << levelPath << ": " << failure;
  }
};

// A small screen draws fast; the simulation does not depend on it.
void SmallScreen(const support::GameDataCopy& data) {
  data.Write("settings.ini", "ScreenSolution(640,480)\r\nWindowed(1)\r\n");
}

// ---- The recorded solutions ----

class CampaignSolution : public ::testing::TestWithParam<int> {};

TEST_P(CampaignSolution, ReplaysToTheGoal) {
  const int level = GetParam();
  const std::string path = LevelPath(level);
  LevelGame run;
  SmallScreen(run.data);
  const std::filesystem::path script =
      run.data.Path() / "solutions" / ("world_" + std::to_string(level) + ".rec");
  if (!std::filesystem::exists(script)) GTEST_SKIP() << "no recorded solution yet: " << script;
  HeadlessOptions options;
  options.dataDirectory = run.data.Path();
  options.inputScript = script.string();
  run.Start(CreateHeadlessPlatform(options), path);
  Game& game = *run.game;
  constexpr int kLimit = 4000;
  int frame = 0;
  try {
    while (frame < kLimit && !GoalReached(game, path)) {
      RunLevelFrame(game, true);
      ++frame;
    }
  } catch (const GameExit& exit) {
    FAIL() << path << ": the game ended in frame " << frame << ": " << exit.message;
  }
  EXPECT_TRUE(GoalReached(game, path)) << path << ": no goal within " << kLimit << " frames";
  // The ending shows for a while before the next level loads.
  const Variable* done = FindVariable(game.sim.script.variables, "done");
  ASSERT_TRUE(done != nullptr && done->value == "1") << path << ": no ending shown";
  for (int k = 0; k < 60; ++k) RunLevelFrame(game, true);
  EXPECT_EQ(game.sim.progress.levelPath, path) << path << ": the ending did not show for a second";
  for (int k = 0; k < 200 && game.sim.progress.levelPath == path; ++k) RunLevelFrame(game, true);
  if (level < kLevels) {
    EXPECT_EQ(game.sim.progress.levelPath, LevelPath(level + 1)) << path;
  } else {
    EXPECT_EQ(game.sim.progress.levelPath, path) << "the last level stays with its ending";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignSolution, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "world_" + std::to_string(info.param);
                         });

// ---- Strategies that must fail ----

// Player keys in the default keys.ini.
struct PlayerKeys {
  int left, right, jump, slide, shock, grab;
};
constexpr PlayerKeys kKeys[2] = {{203, 205, 200, 208, 54, 157}, {30, 32, 17, 31, 16, 18}};


struct NamedStrategy {
  std::string name;
  std::function<std::set<int>(int frame, uint32_t& state, const std::set<int>& held)> keys;
  uint32_t seed = 0;
};

uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

std::vector<NamedStrategy> Strategies() {
  std::vector<NamedStrategy> all;
  for (int player = 0; player < 2; ++player) {
    const PlayerKeys& k = kKeys[player];
    for (const auto& [direction, key] : {std::pair{"left", k.left}, std::pair{"right", k.right}}) {
      for (bool jump : {false, true}) {
        std::set<int> keys{key};
        if (jump) keys.insert(k.jump);
        all.push_back({"player " + std::to_string(player + 1) + " holds " + direction +
                           (jump ? " and jump" : ""),
                       [keys](int, uint32_t&, const std::set<int>&) { return keys; }});
      }
    }
  }
  for (bool jump : {false, true}) {
    for (int direction = 0; direction < 2; ++direction) {
      std::set<int> keys{direction == 0 ? kKeys[0].left : kKeys[0].right,
                         direction == 0 ? kKeys[1].left : kKeys[1].right};
      if (jump) keys.insert({kKeys[0].jump, kKeys[1].jump});
      all.push_back({std::string("both hold ") + (direction == 0 ? "left" : "right") +
                         (jump ? " and jump" : ""),
                     [keys](int, uint32_t&, const std::set<int>&) { return keys; }});
    }
  }
  // Random play for both: every 10 frames each of the twelve keys goes down or up by chance;
  // directions often, the rest seldom.
  for (uint32_t seed : {11u, 23u, 47u}) {
    all.push_back({"random input from seed " + std::to_string(seed),
                   [](int frame, uint32_t& state, const std::set<int>& held) {
                     if (frame % 10 != 0) return held;
                     std::set<int> next;
                     for (const PlayerKeys& k : kKeys) {
                       const uint32_t r = NextRandom(state);
                       if (r % 3 == 0) {
                         next.insert(k.left);
                       } else if (r % 3 == 1) {
                         next.insert(k.right);
                       }
                       if ((r >> 4) % 4 == 0) next.insert(k.jump);
                       if ((r >> 8) % 8 == 0) next.insert(k.slide);
                       if ((r >> 12) % 8 == 0) next.insert(k.shock);
                       if ((r >> 16) % 8 == 0) next.insert(k.grab);
                     }
                     return next;
                   },
                   seed});
  }
  return all;
}

class CampaignStrategies : public ::testing::TestWithParam<int> {};

TEST_P(CampaignStrategies, NoneReachesTheGoal) {
  const int level = GetParam();
  const std::string path = LevelPath(level);
  constexpr int kFrames = 3000;
  for (const NamedStrategy& strategy : Strategies()) {
    LevelGame run;
    SmallScreen(run.data);
    auto platform = std::make_unique<support::FakePlatform>(run.data.Path());
    support::FakePlatform& keys = *platform;
    platform->modes = {{640, 480, 32, 60}};
    run.Start(std::move(platform), path);
    Game& game = *run.game;
    auto centreX = [&game](int player) {
      return game.sim.world.entities[game.sim.players[player].entity].center.x;
    };
    const double start[2] = {centreX(0), centreX(1)};
    double farthest = 0.0;
    uint32_t state = strategy.seed;
    std::set<int> held;
    int frame = 0;
    try {
      for (; frame < kFrames && !GoalReached(game, path); ++frame) {
        std::set<int> next = strategy.keys(frame, state, held);
        keys.releasedKeys.clear();
        for (int key : held) {
          if (next.count(key) == 0) keys.releasedKeys.insert(key);
        }
        held = std::move(next);
        keys.heldKeys = held;
        RunLevelFrame(game, false);
        keys.calls.clear();
        if (game.sim.progress.levelPath == path) {
          for (int player = 0; player < 2; ++player) {
            farthest = std::max(farthest, std::abs(centreX(player) - start[player]));
          }
        }
      }
    } catch (const GameExit& exit) {
      ADD_FAILURE() << path << ", " << strategy.name << ": the game ended in frame " << frame
                    << ": " << exit.message;
      continue;
    }
    EXPECT_FALSE(GoalReached(game, path))
        << path << ", " << strategy.name << ": reached the goal in frame " << frame;
    // The strategy did play: somebody rolled away from the start.
    EXPECT_GT(farthest, 100.0) << path << ", " << strategy.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignStrategies, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "world_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace tandem
