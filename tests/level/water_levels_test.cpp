#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

// A shipped level played headless with a keyboard script; the state dump is read back.
struct ShippedLevelRun {
  support::GameDataCopy data;
  DumpJson dump;

  void Play(const std::string& level, int frames, const std::string& script = "") {
    // A small screen draws faster; the simulation does not depend on it.
    data.Write("settings.ini", "ScreenSolution(640,480)\r\nWindowed(1)\r\n");
    data.Write("input.txt", script);
    const auto run = support::RunTandem(
        {"--headless", "--level", "levels\\" + level, "--frames", std::to_string(frames), "--data",
         data.Path().string(), "--input", (data.Path() / "input.txt").string(), "--dump",
         (data.Path() / "dump.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    dump = support::ReadDump(data.Path() / "dump.json");
  }
  const DumpJson& World() const { return dump["world"]; }
  const DumpJson& EntityAt(int slot) const {
    return World()["entities"][static_cast<size_t>(slot)];
  }
  const DumpJson& PlayerBody(int k) const {
    return EntityAt(dump["players"][static_cast<size_t>(k)]["entity"].get<int>());
  }
  bool HasMessage(const std::string& text) const {
    for (const DumpJson& m : dump["messages"]) {
      if (m["text"].get<std::string>() == text) return true;
    }
    return false;
  }
};

// The flood: crates float at the surface, the current drifts them towards the far bank, and the
// surface has grown over the view.
TEST(WaterLevels, TheFloodFloatsTheCratesAndTheCurrentCarriesThem) {
  ShippedLevelRun run;
  run.Play("world_7.lvl", 400, "300 key tap 63\n");  // F5: the water as lines only
  const DumpJson& entities = run.World()["entities"];
  int crates = 0;
  const DumpJson* first = nullptr;
  for (const DumpJson& e : entities) {
    if (e["type"].get<std::string>() != "box" && e["type"].get<std::string>() != "box2") continue;
    if (first == nullptr) first = &e;
    ++crates;
    const double y = e["center"][1].get<double>();
    EXPECT_GT(y, 700.0) << "slot " << e["slot"].get<int>();
    EXPECT_LT(y, 780.0) << "slot " << e["slot"].get<int>();
  }
  EXPECT_EQ(crates, 6);
  EXPECT_EQ(run.dump["display"]["showWater"].get<int>(), 0);
  // The first crate started at x 605; the current moved it right.
  ASSERT_NE(first, nullptr);
  EXPECT_GT((*first)["center"][0].get<double>(), 900.0);
  EXPECT_GT(run.World()["wetParticles"].size(), 10u);
  EXPECT_GT(run.World()["surfaceNodes"].size(), 40u);  // 25 pixels apart over the view
  // The poison keg floats too, its liquid inside.
  const DumpJson& keg = run.World()["liquidBoxes"][0];
  const DumpJson& container = run.EntityAt(keg["container"].get<int>());
  EXPECT_EQ(container["type"].get<std::string>(), "poisonbox");
  EXPECT_LT(container["center"][1].get<double>(), 800.0);
  for (const DumpJson& liquid : keg["particles"]) {
    EXPECT_GT(liquid["p"][1].get<double>(), container["min"][1].get<double>() - 4.0);
    EXPECT_LT(liquid["p"][1].get<double>(), container["max"][1].get<double>() + 4.0);
  }
}

// The poison pit: the vat of poison rests at the bottom of the pit with all its liquid inside,
// and the bridge stays under the floor while nobody stands on a pad.
TEST(WaterLevels, ThePoisonRestsInItsVatAndTheBridgeWaitsForAPad) {
  ShippedLevelRun run;
  run.Play("world_8.lvl", 300, "10 key down 205\n");
  const DumpJson& liquids = run.World()["liquidBoxes"];
  ASSERT_EQ(liquids.size(), 1u);
  const DumpJson& vat = liquids[0];
  EXPECT_EQ(vat["count"].get<int>(), 80);
  const DumpJson& container = run.EntityAt(vat["container"].get<int>());
  EXPECT_EQ(container["type"].get<std::string>(), "poisonbox");
  EXPECT_GT(container["center"][1].get<double>(), 1000.0);  // down in the pit
  for (const DumpJson& liquid : vat["particles"]) {
    const double x = liquid["p"][0].get<double>(), y = liquid["p"][1].get<double>();
    EXPECT_GT(x, container["min"][0].get<double>() - 4.0);
    EXPECT_LT(x, container["max"][0].get<double>() + 4.0);
    EXPECT_GT(y, container["min"][1].get<double>() - 4.0);
    EXPECT_LT(y, container["max"][1].get<double>() + 4.0);
    EXPECT_EQ(liquid["type"].get<std::string>(), "poison");
  }
  // Player 1 rolled right into the pit: the poison started the level again, and the bridge (a
  // static plank) waits below the floor.
  EXPECT_TRUE(run.HasMessage("Into the poison - try again"));
  for (const DumpJson& e : run.World()["entities"]) {
    if (e["type"].get<std::string>() == "wall" && e["min"][0].get<double>() == 1000.0 &&
        e["max"][0].get<double>() == 1300.0) {
      EXPECT_GT(e["center"][1].get<double>(), 1100.0);
    }
  }
}

// The portal puzzle: with player 1 alone the portal has no partner; once player 2 stands on the
// switch it leads to the far room.
TEST(WaterLevels, ThePortalOpensOnlyForTheOther) {
  {
    ShippedLevelRun run;
    run.Play("world_4.lvl", 200, "10 key down 205\n");  // player 1 alone: the portal is shut
    EXPECT_EQ(run.World()["portals"][0]["connected"].get<int>(), 0);
    EXPECT_LT(run.PlayerBody(0)["center"][0].get<double>(), 1400.0);  // still in the left room
  }
  {
    ShippedLevelRun run;
    run.Play("world_4.lvl", 300, run.data.Read("solutions/world_4.rec"));
    EXPECT_EQ(run.World()["portals"][0]["connected"].get<int>(), 2);
    EXPECT_GT(run.PlayerBody(0)["center"][0].get<double>(), 1500.0);  // player 1 went through
  }
}

}  // namespace
}  // namespace tandem
