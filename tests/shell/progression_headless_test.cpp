#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gameplay/player_fixture.h"
#include "support/headless_run.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

using testing::BoxLines;

// Both players on a floor; with an ending, the level says "Well done" at frame 20 and moves on
// to the next level a second later, as the campaign's levels end.
std::string RaceLevel(bool withEnding) {
  std::string text = BoxLines("player", 2, 1, 1, 300, 850) +
                     BoxLines("player2", 3, 5, 7, 600, 850) +
                     "HalfSpace(0,900,1.000000,0.000000,grass)\r\n";
  if (!withEnding) return text;
  return text +
         "--TRIGGERS--\r\n"
         "NewTrigger\r\nEvent(leveltime(20))\r\n"
         "Action(createtip(Well done,300,100,255,100))\r\nAction(createtimer(1))\r\n\r\n"
         "NewTrigger\r\nEvent(timer(1,60))\r\n"
         "Action(savemomentanlevel())\r\nAction(startnextworld())\r\n";
}

struct RaceRun {
  support::GameDataCopy data;
  std::string output;

  RaceRun() {
    data.Write("levels/race_1.lvl", RaceLevel(true));
    data.Write("levels/race_2.lvl", RaceLevel(false));
  }

  // Runs race_1 (or the menu when start is empty) headless with an input script.
  bool Play(const std::string& script, int frames, const std::string& dumpAt = "",
            const std::string& start = "levels\\race_1.lvl") {
    data.Write("input.txt", script);
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--data",
                                     data.Path().string(), "--input",
                                     (data.Path() / "input.txt").string(), "--dump",
                                     (data.Path() / "dump.json").string()};
    if (start.empty()) {
      args.push_back("--menu");
    } else {
      args.insert(args.end(), {"--level", start});
    }
    if (!dumpAt.empty()) args.insert(args.end(), {"--dump-at", dumpAt});
    const auto run = support::RunTandem(args);
    output = run.output;
    return run.exitCode == 0;
  }
  DumpJson Dump(const std::string& name = "dump.json") const {
    return support::ReadDump(data.Path() / name);
  }
};

// The frame of race_1 in which its triggers move on: "leveltime(20)" is seen by evaluation 21,
// the timer started there reaches 60 ticks in evaluation 80 and its event is seen by the next.
constexpr int kRaceFinish = 81;

TEST(ProgressionHeadless, TheEndingShowsThenTheNextLevelLoadsAndProgressNamesIt) {
  RaceRun run;
  ASSERT_TRUE(run.Play("", 100, "50")) << run.output;
  const DumpJson during = run.Dump("dump.50.json");
  EXPECT_EQ(during["levelPath"].get<std::string>(), "levels\\race_1.lvl");
  ASSERT_EQ(during["tips"].size(), 1u);
  EXPECT_EQ(during["tips"][0]["text"].get<std::string>(), "Well done");

  const DumpJson after = run.Dump();
  EXPECT_EQ(after["levelPath"].get<std::string>(), "levels\\race_2.lvl");
  EXPECT_EQ(after["levelFrame"].get<int>(), 100 - kRaceFinish);
  // savemomentanlevel() ran before startnextworld(), yet the level to continue with is the next.
  EXPECT_EQ(run.data.Read("level.ini"), "Level(levels\\race_2.lvl)");
  EXPECT_EQ(run.data.Read("besttimes.ini"),
            "BestTime(levels\\race_1.lvl," + std::to_string(kRaceFinish) + ")\r\n");
}

TEST(ProgressionHeadless, TheBestTimeIsKeptUnlessTheLevelWasFinishedFaster) {
  const std::string finish = std::to_string(kRaceFinish);
  const struct {
    const char* before;  // besttimes.ini before the run ("" for none)
    std::string after;
    bool told;  // the game says "best time ..." on screen
  } cases[] = {
      {"", "BestTime(levels\\race_1.lvl," + finish + ")\r\n", true},
      {"BestTime(levels\\race_1.lvl,50)\r\n", "BestTime(levels\\race_1.lvl,50)\r\n", false},
      {"BestTime(levels\\world_3.lvl,700)\r\nBestTime(levels\\race_1.lvl,500)\r\n",
       "BestTime(levels\\world_3.lvl,700)\r\nBestTime(levels\\race_1.lvl," + finish + ")\r\n",
       true},
  };
  for (const auto& c : cases) {
    RaceRun run;
    if (*c.before != '\0') run.data.Write("besttimes.ini", c.before);
    ASSERT_TRUE(run.Play("", kRaceFinish + 2)) << run.output;
    EXPECT_EQ(run.data.Read("besttimes.ini"), c.after) << c.before;
    const DumpJson dump = run.Dump();
    bool told = false;
    for (const DumpJson& message : dump["messages"]) {
      if (message["text"].get<std::string>() == "best time 0:01.35") told = true;
    }
    EXPECT_EQ(told, c.told) << c.before;
  }
}

// "start", then the browser's "watch" beside race_1 (selected, as level.ini names it).
constexpr const char* kOpenAndWatch = R"(5 mouse 300 150
6 button left down
8 button left up
30 mouse 765 402
31 button left down
33 button left up
)";

// Player 1 rolls right for a while; the recording of a run started in race_1.
constexpr const char* kRaceSolution = R"(# tandem recording
seed 7
level levels\race_1.lvl
3 key down 205
45 key up 205
)";

// The mean x of a player's corners in a dump.
double PlayerX(const DumpJson& dump, int player) {
  const DumpJson& world = dump["world"];
  const int entity = dump["players"][static_cast<size_t>(player)]["entity"].get<int>();
  const DumpJson& corners = world["entities"][static_cast<size_t>(entity)]["particles"];
  double sum = 0.0;
  for (const DumpJson& slot : corners) {
    sum += world["particles"][static_cast<size_t>(slot.get<int>() - 1)]["p"][0].get<double>();
  }
  return corners.empty() ? 0.0 : sum / static_cast<double>(corners.size());
}

bool HasEntityOfType(const DumpJson& dump, const std::string& type) {
  for (const DumpJson& entity : dump["world"]["entities"]) {
    if (entity["type"].get<std::string>() == type) return true;
  }
  return false;
}

TEST(ProgressionHeadless, WatchPlaysTheSolutionAsAReplayAndEscapeLeavesIt) {
  RaceRun run;
  run.data.Write("level.ini", "Level(levels\\race_1.lvl)");
  run.data.Write("solutions/race_1.rec", kRaceSolution);
  // The player holds player 2's right key through the replay and leaves it with Escape.
  const std::string script =
      std::string(kOpenAndWatch) + "40 key down 32\n70 key up 32\n75 key tap 1\n";
  ASSERT_TRUE(run.Play(script, 100, "20,60", "")) << run.output;

  // The browser opened on the level that level.ini names.
  const DumpJson browser = run.Dump("dump.20.json");
  const DumpJson& area = browser["gui"]["windows"][0]["scrollAreas"][0];
  EXPECT_EQ(area["items"][static_cast<size_t>(area["selected"].get<int>() - 1)].get<std::string>(),
            "race_1.lvl");

  const DumpJson watching = run.Dump("dump.60.json");
  EXPECT_TRUE(watching["watching"].get<bool>());
  EXPECT_EQ(watching["levelPath"].get<std::string>(), "levels\\race_1.lvl");
  EXPECT_GT(PlayerX(watching, 0), 340.0);       // the recording rolls player 1 to the right
  EXPECT_NEAR(PlayerX(watching, 1), 625.0, 1.0);  // the player's own key does not reach player 2

  const DumpJson menu = run.Dump();
  EXPECT_FALSE(menu["watching"].get<bool>());
  EXPECT_EQ(menu["menuAction"].get<std::string>(), "");
  EXPECT_EQ(menu["levelPath"].get<std::string>(), "levels\\race_1.lvl");
  EXPECT_TRUE(HasEntityOfType(menu, "start"));
  // Watching is not playing: no progress and no best time come of it.
  EXPECT_EQ(run.data.Read("level.ini"), "Level(levels\\race_1.lvl)");
  EXPECT_FALSE(std::filesystem::exists(run.data.Path() / "besttimes.ini"));
}

TEST(ProgressionHeadless, AWatchedLevelEndsTheWatchWhenItMovesOnAndALevelWithoutSolutionSaysSo) {
  RaceRun run;
  run.data.Write("level.ini", "Level(levels\\race_1.lvl)");
  run.data.Write("solutions/race_1.rec", kRaceSolution);
  ASSERT_TRUE(run.Play(kOpenAndWatch, 160, "", "")) << run.output;
  const DumpJson menu = run.Dump();
  EXPECT_FALSE(menu["watching"].get<bool>());
  EXPECT_TRUE(HasEntityOfType(menu, "start"));
  EXPECT_EQ(menu["levelPath"].get<std::string>(), "levels\\race_1.lvl");
  EXPECT_EQ(run.data.Read("level.ini"), "Level(levels\\race_1.lvl)");

  RaceRun none;
  none.data.Write("level.ini", "Level(levels\\race_2.lvl)");
  ASSERT_TRUE(none.Play(kOpenAndWatch, 40, "", "")) << none.output;
  const DumpJson still = none.Dump();
  EXPECT_FALSE(still["watching"].get<bool>());
  EXPECT_EQ(still["menuAction"].get<std::string>(), "");
  ASSERT_EQ(still["gui"]["windows"].size(), 1u);
  EXPECT_EQ(still["gui"]["windows"][0]["labels"][0]["text"].get<std::string>(), "no replay");
}

// A watched solution sees the very frames of the recorded run: the same World, players, buffs,
// effects and weather at the same frame of the level, even after a while in the menu.
TEST(ProgressionHeadless, AWatchedSolutionMatchesTheRecordedRunFrameForFrame) {
  constexpr const char* kQuarrySolution = R"(seed 3
level levels\world_6.lvl
3 key down 205
5 key down 32
90 key up 205
100 key tap 200
140 key up 32
)";
  RaceRun watch;
  watch.data.Write("level.ini", "Level(levels\\world_6.lvl)");
  watch.data.Write("solutions/world_6.rec", kQuarrySolution);
  ASSERT_TRUE(watch.Play(kOpenAndWatch, 180, "", "")) << watch.output;
  const DumpJson watched = watch.Dump();
  ASSERT_TRUE(watched["watching"].get<bool>());
  const int frames = watched["levelFrame"].get<int>();
  ASSERT_GT(frames, 100);

  RaceRun recorded;
  recorded.data.Write("solutions/world_6.rec", kQuarrySolution);
  recorded.data.Write("input.txt", kQuarrySolution);
  const auto result = support::RunTandem(
      {"--headless", "--frames", std::to_string(frames), "--data",
       recorded.data.Path().string(), "--input", (recorded.data.Path() / "input.txt").string(),
       "--dump", (recorded.data.Path() / "dump.json").string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const DumpJson original = recorded.Dump();
  ASSERT_EQ(original["levelFrame"].get<int>(), frames);
  for (const char* part : {"world", "players", "regions", "triggers", "buffs", "effects",
                           "effectParticles", "trails", "weatherParticles", "weatherName",
                           "background", "tips", "variables", "timers", "eventQueue", "camera"}) {
    EXPECT_TRUE(watched[part] == original[part]) << part;
  }
}

}  // namespace
}  // namespace tandem
