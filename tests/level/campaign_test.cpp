// The campaign: every level's recorded solution brings both players to the goal, and the simple
// ways of playing that a puzzle for two must defeat never do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/backend/backends.h"
#include "platform/shutdown.h"
#include "script/variables.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/simulation_hash.h"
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

// The hash of the whole simulation at a few frames of each solution's replay. A change that
// alters play fails here with the level and the first frame that differs; a change meant to alter
// play updates these values in the same commit and says why.
struct Checkpoint {
  int level, frame;
  uint64_t hash;
};
constexpr int kCheckpointFrames[] = {1, 200, 600};
constexpr Checkpoint kCheckpoints[] = {
  {1, 1, 0x1584f6828b7a2976},
  {1, 200, 0xa77f3cd971e2ea60},
  {1, 600, 0x375c5a935dfff1f4},
  {2, 1, 0x5fdfc542a60c21ee},
  {2, 200, 0x056b073baf6fcf3e},
  {2, 600, 0x0badf85e8b186fcd},
  {3, 1, 0x5bd906347b67afd1},
  {3, 200, 0x201e660b24ac9371},
  {3, 600, 0xbb8d17a6481b6cae},
  {4, 1, 0x86a788fa7b5810ce},
  {4, 200, 0x3746a2dcf3a2b612},
  {4, 600, 0x17cb33f5b56d9dae},
  {5, 1, 0xe4d38518fb022346},
  {5, 200, 0xd628847d8df3a5f6},
  {5, 600, 0x198455abb8c3726e},
  {6, 1, 0xc8e158c2470bf96b},
  {6, 200, 0xd45de6bb80776d7d},
  {6, 600, 0x6d3e2cf3925ea116},
  {7, 1, 0x63467460f3d4df1a},
  {7, 200, 0x9488f1cbf6531513},
  {7, 600, 0x3c1a61e38db1d4e2},
  {8, 1, 0x5c2906c8dfb0e947},
  {8, 200, 0xa02cb06d265742dc},
  {8, 600, 0x38a1cc2bb6354414},
  {9, 1, 0x014994899132977d},
  {9, 200, 0x892b5adb9c9c7a39},
  {10, 1, 0x9faac78cd68a361b},
  {10, 200, 0x1d4561e92dda9e8b},
  {10, 600, 0xafcbda2b838911e3},
  {11, 1, 0x6b7adc4491f3db0b},
  {11, 200, 0xce1dd1cb28e4e061},
  {11, 600, 0xee0c1e8d4468e15e},
  {12, 1, 0xa0cf79aa21c69fa8},
  {12, 200, 0xf247a407a8673abf},
  {12, 600, 0x01166932dc0bfaae},
};

std::string ToHex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

uint64_t RecordedHash(int level, int frame) {
  for (const Checkpoint& c : kCheckpoints) {
    if (c.level == level && c.frame == frame) return c.hash;
  }
  return 0;
}

// Each level on one thread and on two: the checkpoints are the same bits either way.
class CampaignSolution : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CampaignSolution, ReplaysToTheGoal) {
  const int level = std::get<0>(GetParam());
  const int threads = std::get<1>(GetParam());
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
  SetPhysicsThreads(game, threads);
  constexpr int kLimit = 4000;
  int frame = 0;
  std::string differs;
  try {
    while (frame < kLimit && !GoalReached(game, path)) {
      RunLevelFrame(game, true);
      ++frame;
      if (std::find(std::begin(kCheckpointFrames), std::end(kCheckpointFrames), frame) ==
          std::end(kCheckpointFrames)) {
        continue;
      }
      const uint64_t hash = HashSimulation(game.sim);
      if (hash != RecordedHash(level, frame)) {
        differs += "\n  {" + std::to_string(level) + ", " + std::to_string(frame) + ", 0x" +
                  ToHex(hash) + "},";
      }
    }
  } catch (const GameExit& exit) {
    FAIL() << path << ": the game ended in frame " << frame << ": " << exit.message;
  }
  EXPECT_TRUE(GoalReached(game, path)) << path << ": no goal within " << kLimit << " frames";
  EXPECT_EQ(differs, "") << path << ": the simulation differs from the recorded checkpoints "
                         << "(the first listed is the first that differs)";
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

INSTANTIATE_TEST_SUITE_P(Levels, CampaignSolution,
                         ::testing::Combine(::testing::Range(1, kLevels + 1), ::testing::Values(1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                           return "world_" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) == 2 ? "_two_threads" : "");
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
