#include <gtest/gtest.h>

#include <string>

#include "gameplay/dump_reader.h"
#include "support/headless_run.h"

namespace tandem {
namespace {

using testing::JsonReader;
using testing::JsonValue;

// A shipped level played headless with a keyboard script; the state dump is read back.
struct ShippedLevelRun {
  support::GameDataCopy data;
  JsonValue dump;

  void Play(const std::string& level, int frames, const std::string& script = "") {
    // A small screen draws faster; the simulation does not depend on it.
    data.Write("settings.ini", "ScreenSolution(640,480)\r\nWindowed(1)\r\n");
    data.Write("input.txt", script);
    const auto run = support::RunTandem(
        {"--headless", "--level", "levels\\" + level, "--frames", std::to_string(frames), "--data",
         data.Path().string(), "--input", (data.Path() / "input.txt").string(), "--dump",
         (data.Path() / "dump.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    dump = JsonReader(data.Read("dump.json")).Parse();
  }
  const JsonValue& World() const { return dump["world"]; }
  const JsonValue& EntityAt(int slot) const { return World()["entities"][static_cast<size_t>(slot)]; }
  const JsonValue& PlayerBody(int k) const {
    return EntityAt(dump["players"][static_cast<size_t>(k)]["entity"].Int());
  }
  bool HasMessage(const std::string& text) const {
    for (const JsonValue& m : dump["messages"].items) {
      if (m["text"].text == text) return true;
    }
    return false;
  }
};

// The flood: crates float at the surface, the current drifts them towards the far bank, and the
// surface has grown over the view.
TEST(WaterLevels, TheFloodFloatsTheCratesAndTheCurrentCarriesThem) {
  ShippedLevelRun run;
  run.Play("world_7.lvl", 400, "300 key tap 63\n");  // F5: the water as lines only
  const JsonValue& entities = run.World()["entities"];
  int crates = 0;
  const JsonValue* first = nullptr;
  for (const JsonValue& e : entities.items) {
    if (e["type"].text != "box" && e["type"].text != "box2") continue;
    if (first == nullptr) first = &e;
    ++crates;
    const double y = e["center"][1].Num();
    EXPECT_GT(y, 700.0) << "slot " << e["slot"].Int();
    EXPECT_LT(y, 780.0) << "slot " << e["slot"].Int();
  }
  EXPECT_EQ(crates, 6);
  EXPECT_EQ(run.dump["display"]["showWater"].Int(), 0);
  // The first crate started at x 605; the current moved it right.
  ASSERT_NE(first, nullptr);
  EXPECT_GT((*first)["center"][0].Num(), 900.0);
  EXPECT_GT(run.World()["wetParticles"].items.size(), 10u);
  EXPECT_GT(run.World()["surfaceNodes"].items.size(), 40u);  // 25 pixels apart over the view
  // The poison keg floats too, its liquid inside.
  const JsonValue& keg = run.World()["liquidBoxes"][0];
  const JsonValue& container = run.EntityAt(keg["container"].Int());
  EXPECT_EQ(container["type"].text, "poisonbox");
  EXPECT_LT(container["center"][1].Num(), 800.0);
  for (const JsonValue& liquid : keg["particles"].items) {
    EXPECT_GT(liquid["p"][1].Num(), container["min"][1].Num() - 4.0);
    EXPECT_LT(liquid["p"][1].Num(), container["max"][1].Num() + 4.0);
  }
}

// The poison pit: the vat of poison rests at the bottom of the pit with all its liquid inside,
// and the bridge stays under the floor while nobody stands on a pad.
TEST(WaterLevels, ThePoisonRestsInItsVatAndTheBridgeWaitsForAPad) {
  ShippedLevelRun run;
  run.Play("world_8.lvl", 300, "10 key down 205\n");
  const JsonValue& liquids = run.World()["liquidBoxes"];
  ASSERT_EQ(liquids.items.size(), 1u);
  const JsonValue& vat = liquids[0];
  EXPECT_EQ(vat["count"].Int(), 80);
  const JsonValue& container = run.EntityAt(vat["container"].Int());
  EXPECT_EQ(container["type"].text, "poisonbox");
  EXPECT_GT(container["center"][1].Num(), 1000.0);  // down in the pit
  for (const JsonValue& liquid : vat["particles"].items) {
    const double x = liquid["p"][0].Num(), y = liquid["p"][1].Num();
    EXPECT_GT(x, container["min"][0].Num() - 4.0);
    EXPECT_LT(x, container["max"][0].Num() + 4.0);
    EXPECT_GT(y, container["min"][1].Num() - 4.0);
    EXPECT_LT(y, container["max"][1].Num() + 4.0);
    EXPECT_EQ(liquid["type"].text, "poison");
  }
  // Player 1 rolled right into the pit: the poison started the level again, and the bridge (a
  // static plank) waits below the floor.
  EXPECT_TRUE(run.HasMessage("Into the poison - try again"));
  for (const JsonValue& e : run.World()["entities"].items) {
    if (e["type"].text == "wall" && e["min"][0].Num() == 1000.0 && e["max"][0].Num() == 1300.0) {
      EXPECT_GT(e["center"][1].Num(), 1100.0);
    }
  }
}

// The portal puzzle: with player 1 alone the portal has no partner; once player 2 stands on the
// switch it leads to the far room.
TEST(WaterLevels, ThePortalOpensOnlyForTheOther) {
  {
    ShippedLevelRun run;
    run.Play("world_4.lvl", 200, "10 key down 205\n");  // player 1 alone: the portal is shut
    EXPECT_EQ(run.World()["portals"][0]["connected"].Int(), 0);
    EXPECT_LT(run.PlayerBody(0)["center"][0].Num(), 1400.0);  // still in the left room
  }
  {
    ShippedLevelRun run;
    run.Play("world_4.lvl", 300, run.data.Read("solutions/world_4.rec"));
    EXPECT_EQ(run.World()["portals"][0]["connected"].Int(), 2);
    EXPECT_GT(run.PlayerBody(0)["center"][0].Num(), 1500.0);  // player 1 went through
  }
}

}  // namespace
}  // namespace tandem
