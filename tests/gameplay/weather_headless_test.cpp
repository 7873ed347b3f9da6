/*
 * Runs the whole game as a separate headless process and checks the weather it reports in a JSON
 * state dump. Each test picks a start, the menu or a level, and a number of frames, then looks
 * only at the state after the last one. To see a change over time, a test therefore has to play
 * the same level again for longer.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

// The real game, headless, on the shipped data; the state dump is read back after the last frame.
struct WeatherRun {
  // A copy of the game data, so a test can add a level to it; the dump is written there too.
  support::GameDataCopy data;
  DumpJson dump;

  // Starts the game afresh on each call and replaces the previous dump. The arguments in where
  // select the menu or a level. It returns void because the fatal ASSERT macros require that.
  void Play(std::vector<std::string> where, int frames) {
    std::vector<std::string> args = {"--headless",
                                     "--frames",
                                     std::to_string(frames),
                                     "--data",
                                     data.Path().string(),
                                     "--dump",
                                     (data.Path() / "dump.json").string()};
    args.insert(args.end(), where.begin(), where.end());
    const auto run = support::RunTandem(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    dump = support::ReadDump(data.Path() / "dump.json");
    ASSERT_TRUE(dump.is_object());
  }
  bool Background(int r, int g, int b) const {
    const DumpJson& c = dump["background"];
    return c[0].get<int>() == r && c[1].get<int>() == g && c[2].get<int>() == b;
  }
};

TEST(WeatherHeadless, TheMenuRainsFromTheStart) {
  WeatherRun run;
  run.Play({"--menu"}, 300);
  EXPECT_EQ(run.dump["weatherName"].get<std::string>(), "rain");
  EXPECT_EQ(run.dump["weatherTemplate"]["name"].get<std::string>(), "rain");
  EXPECT_TRUE(run.Background(40, 30, 0));
  const DumpJson& particles = run.dump["weatherParticles"];
  // Must hold before the first list entry is read below.
  ASSERT_GT(particles["count"].get<int>(), 0);
  EXPECT_EQ(particles["list"].size(), static_cast<size_t>(particles["count"].get<int>()));
  EXPECT_EQ(particles["list"][0]["name"].get<std::string>(), "rain");
}

TEST(WeatherHeadless, TheQuarryRainsFireThatBurnsOnEveryRock) {
  WeatherRun run;
  run.Play({"--level", "levels\\world_6.lvl"}, 150);
  EXPECT_EQ(run.dump["weatherName"].get<std::string>(), "firerain");
  EXPECT_TRUE(run.Background(100, 0, 0));
  const DumpJson& list = run.dump["weatherParticles"]["list"];
  // Without a rock, the comparison at the end would pass as 0 == 0.
  ASSERT_FALSE(list.empty());
  int burning = 0;
  for (const DumpJson& buff : run.dump["buffs"]) {
    // The target has to be an object before its owner can be read; buffs on other owners are not
    // counted.
    if (!buff["target"].is_object() ||
        buff["target"]["owner"].get<std::string>() != "weatherParticle") {
      continue;
    }
    EXPECT_EQ(buff["name"].get<std::string>(), "fire");
    EXPECT_TRUE(buff["target"]["live"].get<bool>());
    ++burning;
  }
  EXPECT_EQ(burning, static_cast<int>(list.size()));
}

TEST(WeatherHeadless, TheFloodsStormPassesOnceTheSluiceOpens) {
  WeatherRun run;
  std::string level = run.data.Read("levels/world_7.lvl");
  // Player 1 (entity 5) is put on the left bank's pad (region 3) at frame 5 and player 2
  // (entity 6) on the right bank's pad (region 4) at frame 60.
  level +=
      "NewTrigger\r\nEvent(leveltime(5))\r\nAction(setentitypositiontoregion(5,3))\r\n"
      "NewTrigger\r\nEvent(leveltime(60))\r\nAction(setentitypositiontoregion(6,4))\r\n";
  // Saved under a new name, so world_7.lvl in the copy keeps its content.
  run.data.Write("levels/sluice.lvl", level);
  // Frame 50 lies between the two triggers: only player 1 has been put on a pad, and the storm
  // goes on.
  run.Play({"--level", "levels\\sluice.lvl"}, 50);
  EXPECT_EQ(run.dump["weatherName"].get<std::string>(), "storm");
  // A second run from the start, now past frame 60, so both players have been moved to their pads.
  run.Play({"--level", "levels\\sluice.lvl"}, 90);
  EXPECT_EQ(run.dump["weatherName"].get<std::string>(), "rain");
}

}  // namespace
}  // namespace tandem
