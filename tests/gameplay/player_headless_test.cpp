#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gameplay/player_fixture.h"
#include "support/headless_run.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

using testing::BoxLines;

const char* const kFloor = "HalfSpace(0,900,1.000000,0.000000,grass)\r\n";

// The real game, headless, in a level of our own with a keyboard script; the state dump is read
// back after the last frame.
struct PlayRun {
  support::GameDataCopy data;
  DumpJson dump;

  void Play(const std::string& level, const std::string& script, int frames) {
    data.Write("levels/play.lvl", level);
    data.Write("input.txt", script);
    auto run = support::RunTandem(
        {"--headless", "--level", "levels\\play.lvl", "--frames", std::to_string(frames), "--data",
         data.Path().string(), "--input", (data.Path() / "input.txt").string(), "--dump",
         (data.Path() / "dump.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    dump = support::ReadDump(data.Path() / "dump.json");
  }

  const DumpJson& Player(int k) const { return dump["players"][static_cast<size_t>(k)]; }
  const DumpJson& EntityAt(int slot) const {
    return dump["world"]["entities"][static_cast<size_t>(slot)];
  }
  const DumpJson& ParticleAt(int slot) const {
    return dump["world"]["particles"][static_cast<size_t>(slot - 1)];
  }
  const DumpJson& Body(int player) const { return EntityAt(Player(player)["entity"].get<int>()); }
  // Corner k (1-based) of a player's body.
  const DumpJson& Corner(int player, int k) const {
    return ParticleAt(Body(player)["particles"][static_cast<size_t>(k - 1)].get<int>());
  }
  double Bottom(int player) const {
    double bottom = -1e9;
    for (int k = 1; k <= 4; ++k) bottom = std::max(bottom, Corner(player, k)["p"][1].get<double>());
    return bottom;
  }
};

// Player 1 at x 300: nearer the origin the first frame's repair, which measures bearings from a
// centre not yet computed, can take the resting box for a collapsed one and nudge it.
std::string GroundLevel(int player1Y) {
  return BoxLines("player", 2, 1, 1, 300, player1Y) + BoxLines("player2", 3, 5, 7, 600, 850) +
         kFloor;
}

TEST(PlayerHeadless, AHeldJumpKeyJumpsOncePerPressAndAPressInTheAirIsUsedUp) {
  struct Case {
    const char* name;
    int startY;
    const char* script;
    int frames;
    int latch;
    bool inAir;
  };
  const Case cases[] = {
      {"held on the ground: jumps", 850, "20 key down 200\n", 40, 1, true},
      {"held after landing: no second jump", 850, "20 key down 200\n", 120, 1, false},
      {"pressed again after landing", 850, "20 key down 200\n100 key up 200\n102 key down 200\n",
       120, 1, true},
      {"pressed in the air, held through the landing", 500, "3 key down 200\n", 120, 1, false},
      {"pressed in the air, pressed again on the ground", 500,
       "3 key down 200\n90 key up 200\n92 key down 200\n", 110, 1, true},
      {"tapped in the air", 500, "3 key tap 200\n", 120, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayRun run;
    run.Play(GroundLevel(c.startY), c.script, c.frames);
    EXPECT_EQ(run.Player(0)["jumpLatch"].get<int>(), c.latch);
    if (c.inAir) {
      EXPECT_LT(run.Bottom(0), 880.0);
    } else {
      EXPECT_GT(run.Bottom(0), 895.0);
    }
  }
}

TEST(PlayerHeadless, LeftAndRightTogetherRollRight) {
  const struct {
    const char* script;
    int direction;
  } cases[] = {{"5 key down 203\n5 key down 205\n", 1}, {"5 key down 203\n", -1},
               {"5 key down 32\n", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    PlayRun run;
    run.Play(GroundLevel(850), c.script, 150);
    const double moved = run.Body(0)["center"][0].get<double>() - 325.0;
    if (c.direction == 0) {
      EXPECT_NEAR(moved, 0.0, 1.0);
    } else {
      EXPECT_GT(moved * c.direction, 10.0);
    }
  }
}

TEST(PlayerHeadless, GrabSkipsPlayersAndStaticBodies) {
  // Player 2 and a static box are 43 units from player 1's centre, a movable box 177.
  std::string level = BoxLines("player", 2, 1, 1, 100, 850) +
                      BoxLines("player2", 3, 5, 7, 160, 850) + BoxLines("box", 4, 9, 13, 100, 790) +
                      BoxLines("box", 5, 13, 19, 300, 850) + kFloor;
  level.replace(level.find("Entity(1.000000,3.000000,4,box)"), 31,
                "Entity(0.000000,3.000000,4,box)");
  PlayRun run;
  run.Play(level, "5 key down 157\n", 20);
  const DumpJson& grab =
      run.dump["world"]["constraints"][static_cast<size_t>(run.Player(0)["grab"].get<int>() - 1)];
  EXPECT_EQ(grab["e"].get<double>(), static_cast<double>(0.01f));
  const int target = run.ParticleAt(grab["p2"].get<int>())["parent"].get<int>();
  EXPECT_EQ(run.EntityAt(target)["id"].get<int>(), 5);
  EXPECT_EQ(run.ParticleAt(grab["p1"].get<int>())["parent"].get<int>(),
            run.Player(0)["entity"].get<int>());
}

TEST(PlayerHeadless, ABowTieBodyIsRestoredOnceItsCentreIsKnown) {
  // Corners 3 and 4 of player 1 swapped: sides 2-3 and 4-1 cross in the middle.
  std::string level = GroundLevel(850);
  level.replace(level.find("Particle(350,900,350,900"), 24, "Particle(300,900,300,900");
  level.replace(level.find("Particle(300,900,300,900,0.000000,1.000000,4"), 24,
                "Particle(350,900,350,900");
  PlayRun run;
  // The first physics step computes the centre; the repair of the next frame unfolds the body.
  run.Play(level, "", 2);
  EXPECT_GT(run.Corner(0, 3)["p"][0].get<double>(), run.Corner(0, 4)["p"][0].get<double>() + 40.0);
  EXPECT_GT(run.Corner(0, 2)["p"][0].get<double>(), run.Corner(0, 1)["p"][0].get<double>() + 40.0);
}

}  // namespace
}  // namespace tandem
