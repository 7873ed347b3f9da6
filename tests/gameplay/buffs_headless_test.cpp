#include <gtest/gtest.h>

#include <string>

#include "gameplay/player_fixture.h"
#include "support/headless_run.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

using testing::BoxLines;

// The real game, headless, on a level of our own; the state dump is read back after the last
// frame.
struct EffectsRun {
  support::GameDataCopy data;
  DumpJson dump;

  void Play(const std::string& level, int frames, const std::string& script = "",
            const std::string& screenshot = "") {
    data.Write("levels/effects.lvl", level);
    data.Write("input.txt", script);
    std::vector<std::string> args = {
        "--headless", "--level", "levels\\effects.lvl", "--frames", std::to_string(frames),
        "--data", data.Path().string(), "--input", (data.Path() / "input.txt").string(),
        "--dump", (data.Path() / "dump.json").string()};
    if (!screenshot.empty()) {
      args.push_back("--screenshot");
      args.push_back(screenshot);
    }
    const auto run = support::RunTandem(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    dump = support::ReadDump(data.Path() / "dump.json");
    ASSERT_TRUE(dump.is_object());
  }

  // The buffs of a name, in list order.
  std::vector<const DumpJson*> Buffs(const std::string& name) const {
    std::vector<const DumpJson*> found;
    for (const DumpJson& buff : dump["buffs"]) {
      if (buff["name"].get<std::string>() == name) found.push_back(&buff);
    }
    return found;
  }
  const DumpJson* Variable(const std::string& name) const {
    for (const DumpJson& v : dump["variables"]) {
      if (v["name"].get<std::string>() == name) return &v;
    }
    return nullptr;
  }
};

std::string Trigger(const std::vector<std::string>& events,
                    const std::vector<std::string>& conditions,
                    const std::vector<std::string>& actions) {
  std::string text = "NewTrigger\r\n";
  for (const std::string& e : events) text += "Event(" + e + ")\r\n";
  for (const std::string& c : conditions) text += "Condition(" + c + ")\r\n";
  for (const std::string& a : actions) text += "Action(" + a + ")\r\n";
  return text;
}

// Both players on a floor, crate 4 resting on it far from them, crate 5 falling from high up.
std::string Room(const std::string& triggers) {
  return BoxLines("player", 2, 1, 1, 100, 850) + BoxLines("player2", 3, 5, 7, 300, 850) +
         BoxLines("box", 4, 9, 13, 700, 850) + BoxLines("box", 5, 13, 19, 1000, 300) +
         "HalfSpace(0,900,1.000000,0.000000,grass)\r\n" + triggers;
}

const std::string kBurningCrate =
    Room(Trigger({"levelstart()"}, {},
                 {"addbuff(4,fire,100)", "addbuff(4,shock,-1)", "newvar(burning,0)"}) +
         Trigger({}, {"entityhasbuff(4,fire)"}, {"incvar(burning,1)"}) +
         Trigger({"leveltime(10)"}, {}, {"explode(4,100)"}));

// levelstart() fires in evaluation 2: the buffs are updated from frame 3 on. leveltime(10) fires
// in evaluation 11; frame 12's buff update shows the explosion and starts the shake's decay.
TEST(BuffsHeadless, ATriggerBurnsACrateAndBlowsItUpAtExactFrames) {
  EffectsRun run;
  run.Play(kBurningCrate, 12);
  const auto fires = run.Buffs("fire");
  ASSERT_FALSE(fires.empty());
  const DumpJson& fire = *fires[0];
  EXPECT_EQ(fire["duration"].get<int>(), 90);
  EXPECT_EQ(fire["period"].get<int>(), 4);
  EXPECT_EQ(fire["target"]["owner"].get<std::string>(), "entity");
  EXPECT_TRUE(fire["target"]["live"].get<bool>());
  const auto shocks = run.Buffs("shock");
  ASSERT_EQ(shocks.size(), 1u);
  EXPECT_EQ((*shocks[0])["duration"].get<int>(), -1);
  ASSERT_NE(run.Variable("burning"), nullptr);
  EXPECT_EQ((*run.Variable("burning"))["value"].get<std::string>(), "11");
  // One explosion sprite that has lived one update, five rocks in the air.
  int explosions = 0;
  for (const DumpJson& e : run.dump["effects"]) {
    if (e["image"].get<int>() == 1) {
      ++explosions;
      EXPECT_EQ(e["life"].get<int>(), 19);
    }
  }
  EXPECT_EQ(explosions, 1);
  EXPECT_TRUE(run.Buffs("explosion").empty());
  EXPECT_EQ(run.dump["effectParticles"]["count"].get<int>(), 5);
  EXPECT_EQ(run.dump["effectParticles"]["slots"][0]["image"].get<int>(), 3);
  EXPECT_EQ(run.dump["camera"]["shake"].get<int>(), 24);
}

TEST(BuffsHeadless, AfterOneExplosionTheShakeDecaysToZeroAndTheRocksLeave) {
  const struct {
    int frames;
    int shake;
  } cases[] = {{35, 1}, {36, 0}, {90, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    EffectsRun run;
    run.Play(kBurningCrate, c.frames);
    EXPECT_EQ(run.dump["camera"]["shake"].get<int>(), c.shake);
    if (c.frames == 90) {
      EXPECT_EQ(run.dump["effectParticles"]["count"].get<int>(), 0);
    }
  }
}

TEST(BuffsHeadless, AHardLandingRaisesDust) {
  EffectsRun run;
  run.Play(Room(""), 75);
  int dust = 0;
  for (const DumpJson& e : run.dump["effects"]) dust += e["image"].get<int>() == 8;
  EXPECT_GT(dust, 0) << "crate 5 fell 550 pixels onto the floor around frame 66";
}

// Buffs on bodies every frame, an explosion every frame, and the level reloaded every 40 frames:
// every followed position is dropped or re-read safely (the sanitisers watch this run).
TEST(BuffsHeadless, BuffsAndExplosionsEveryFrameAcrossLevelReloadsStayBounded) {
  const std::string level =
      Room(Trigger({}, {}, {"addbuff(4,fire,-1)", "addbuff(2,dust,-1)", "addbuff(5,bubble,3)",
                            "explode(4,60)", "explode(5,200)"}) +
           Trigger({"leveltime(40)"}, {}, {"restartlevel()"}));
  EffectsRun run;
  run.Play(level, 300);
  EXPECT_LE(run.dump["levelFrame"].get<int>(), 40);
  EXPECT_LE(run.dump["buffs"].size(), 10000u);
  EXPECT_LE(run.dump["effectParticles"]["count"].get<int>(), 1000);
  for (const DumpJson& buff : run.dump["buffs"]) {
    // Entities go away only with a level load, which empties the buff list.
    if (buff["target"].is_object() && buff["target"]["owner"].get<std::string>() == "entity") {
      EXPECT_TRUE(buff["target"]["live"].get<bool>());
    }
  }
}

// The shipped quarry (world 6): two crates burn from the level's start (evaluation 2) for 900
// updates.
TEST(BuffsHeadless, TheQuarryCratesBurnFromTheStart) {
  support::GameDataCopy data;
  const auto result = support::RunTandem(
      {"--headless", "--level", "levels\\world_6.lvl", "--frames", "20", "--data",
       data.Path().string(), "--dump", (data.Path() / "dump.json").string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const DumpJson dump = support::ReadDump(data.Path() / "dump.json");
  int burning = 0;
  for (const DumpJson& buff : dump["buffs"]) {
    if (buff["name"].get<std::string>() != "fire" || !buff["target"].is_object() ||
        buff["target"]["owner"].get<std::string>() != "entity") {
      continue;
    }
    ++burning;
    EXPECT_EQ(buff["duration"].get<int>(), 900 - 18);
    EXPECT_TRUE(buff["target"]["live"].get<bool>());
  }
  EXPECT_EQ(burning, 2);
}

TEST(BuffsHeadless, TheMenuMouseLeavesATrailAndSparkles) {
  support::GameDataCopy data;
  data.Write("input.txt", "2 mouse 100 100\n10 mouse 300 300\n14 mouse 400 300\n");
  const auto result = support::RunTandem(
      {"--headless", "--menu", "--frames", "16", "--data", data.Path().string(), "--input",
       (data.Path() / "input.txt").string(), "--dump", (data.Path() / "dump.json").string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const DumpJson dump = support::ReadDump(data.Path() / "dump.json");
  // Bodies of the menu scene knock into each other too and raise dust.
  const DumpJson* found = nullptr;
  for (const DumpJson& buff : dump["buffs"]) {
    if (buff["name"].get<std::string>() == "blink") {
      EXPECT_EQ(found, nullptr) << "one blink buff";
      found = &buff;
    }
  }
  ASSERT_NE(found, nullptr);
  const DumpJson& blink = *found;
  EXPECT_EQ(blink["name"].get<std::string>(), "blink");
  EXPECT_EQ(blink["duration"].get<int>(), -1);
  EXPECT_EQ(blink["target"]["owner"].get<std::string>(), "mouse");
  // The menu rains as well; the rain's trails follow weather particles.
  const DumpJson* mouseTrail = nullptr;
  for (const DumpJson& t : dump["trails"]) {
    if (t["anchor"].is_object() && t["anchor"]["owner"].get<std::string>() == "weatherParticle") {
      continue;
    }
    EXPECT_EQ(mouseTrail, nullptr) << "one trail besides the rain";
    mouseTrail = &t;
  }
  ASSERT_NE(mouseTrail, nullptr);
  const DumpJson& trail = *mouseTrail;
  EXPECT_EQ(trail["pointCount"].get<int>(), 20);
  EXPECT_EQ(trail["width"].get<int>(), 15);
  EXPECT_EQ(trail["image"].get<int>(), 3);
  EXPECT_EQ(trail["anchor"]["owner"].get<std::string>(), "mouse");
  // Point 2 holds the mouse of the last drawn frame, older points the earlier positions.
  EXPECT_EQ(trail["points"][1][0].get<double>(), 400.0);
  EXPECT_EQ(trail["points"][1][1].get<double>(), 300.0);
  EXPECT_EQ(trail["points"][4][0].get<double>(), 300.0);
  int sparkles = 0;
  for (const DumpJson& e : dump["effects"]) sparkles += e["image"].get<int>() == 5;
  EXPECT_GT(sparkles, 0);
}

}  // namespace
}  // namespace tandem
