#include <gtest/gtest.h>

#include <string>

#include "gameplay/dump_reader.h"
#include "support/headless_run.h"

namespace tandem {
namespace {

using testing::JsonReader;
using testing::JsonValue;

// The real game, headless, on the shipped data; the state dump is read back after the last frame.
struct WeatherRun {
  support::GameDataCopy data;
  JsonValue dump;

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
    const std::string text = data.Read("dump.json");
    ASSERT_TRUE(support::IsValidJson(text));
    dump = JsonReader(text).Parse();
  }
  bool Background(int r, int g, int b) const {
    const JsonValue& c = dump["background"];
    return c[0].Int() == r && c[1].Int() == g && c[2].Int() == b;
  }
};

TEST(WeatherHeadless, TheMenuRainsFromTheStart) {
  WeatherRun run;
  run.Play({"--menu"}, 300);
  EXPECT_EQ(run.dump["weatherName"].text, "rain");
  EXPECT_EQ(run.dump["weatherTemplate"]["name"].text, "rain");
  EXPECT_TRUE(run.Background(40, 30, 0));
  const JsonValue& particles = run.dump["weatherParticles"];
  ASSERT_GT(particles["count"].Int(), 0);
  EXPECT_EQ(particles["list"].items.size(), static_cast<size_t>(particles["count"].Int()));
  EXPECT_EQ(particles["list"][0]["name"].text, "rain");
}

TEST(WeatherHeadless, TheQuarryRainsFireThatBurnsOnEveryRock) {
  WeatherRun run;
  run.Play({"--level", "levels\\world_6.lvl"}, 150);
  EXPECT_EQ(run.dump["weatherName"].text, "firerain");
  EXPECT_TRUE(run.Background(100, 0, 0));
  const JsonValue& list = run.dump["weatherParticles"]["list"];
  ASSERT_FALSE(list.items.empty());
  int burning = 0;
  for (const JsonValue& buff : run.dump["buffs"].items) {
    if (buff["target"]["owner"].text != "weatherParticle") continue;
    EXPECT_EQ(buff["name"].text, "fire");
    EXPECT_EQ(buff["target"]["live"].Num(), 1.0);
    ++burning;
  }
  EXPECT_EQ(burning, static_cast<int>(list.items.size()));
}

TEST(WeatherHeadless, TheFloodsStormPassesOnceTheSluiceOpens) {
  WeatherRun run;
  std::string level = run.data.Read("levels/world_7.lvl");
  // Player 1 (entity 5) is put on the left bank's pad (region 3) at frame 5 and player 2
  // (entity 6) on the right bank's pad (region 4) at frame 60.
  level +=
      "NewTrigger\r\nEvent(leveltime(5))\r\nAction(setentitypositiontoregion(5,3))\r\n"
      "NewTrigger\r\nEvent(leveltime(60))\r\nAction(setentitypositiontoregion(6,4))\r\n";
  run.data.Write("levels/sluice.lvl", level);
  run.Play({"--level", "levels\\sluice.lvl"}, 50);
  EXPECT_EQ(run.dump["weatherName"].text, "storm");
  run.Play({"--level", "levels\\sluice.lvl"}, 90);
  EXPECT_EQ(run.dump["weatherName"].text, "rain");
}

}  // namespace
}  // namespace tandem
