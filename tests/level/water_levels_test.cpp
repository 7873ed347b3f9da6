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

// The flood: crates float at the surface, the current drifts them to the far shore, and the
// surface has grown over the view.
TEST(WaterLevels, TheFloodFloatsTheCratesAndTheCurrentCarriesThem) {
  ShippedLevelRun run;
  run.Play("world_7.lvl", 400, "300 key tap 63\n");  // F5: the water as lines only
  const JsonValue& entities = run.World()["entities"];
  int crates = 0;
  for (const JsonValue& e : entities.items) {
    if (e["type"].text != "box" && e["type"].text != "box2") continue;
    ++crates;
    const double y = e["center"][1].Num();
    EXPECT_GT(y, 700.0) << "slot " << e["slot"].Int();
    EXPECT_LT(y, 780.0) << "slot " << e["slot"].Int();
  }
  EXPECT_EQ(crates, 7);
  EXPECT_EQ(run.dump["display"]["showWater"].Int(), 0);
  // The first crate started at x 605; the current moved it right.
  EXPECT_GT(run.EntityAt(5)["center"][0].Num(), 900.0);
  EXPECT_GT(run.World()["wetParticles"].items.size(), 10u);
  EXPECT_GT(run.World()["surfaceNodes"].items.size(), 40u);  // 25 pixels apart over the view
  // The poison barrel floats too, its liquid inside.
  const JsonValue& barrel = run.World()["liquidBoxes"][0];
  const JsonValue& container = run.EntityAt(barrel["container"].Int());
  EXPECT_EQ(container["type"].text, "poisonbox");
  EXPECT_LT(container["center"][1].Num(), 800.0);
  for (const JsonValue& liquid : barrel["particles"].items) {
    EXPECT_GT(liquid["p"][1].Num(), container["min"][1].Num() - 4.0);
    EXPECT_LT(liquid["p"][1].Num(), container["max"][1].Num() + 4.0);
  }
}

// The poison box pushed along by player 1: its liquid stays inside it all the way.
TEST(WaterLevels, ThePoisonStaysInItsBoxWhilePushed) {
  ShippedLevelRun run;
  run.Play("world_8.lvl", 300, "10 key down 205\n");
  const JsonValue& liquids = run.World()["liquidBoxes"];
  ASSERT_EQ(liquids.items.size(), 1u);
  const JsonValue& box = liquids[0];
  EXPECT_EQ(box["count"].Int(), 80);
  const JsonValue& container = run.EntityAt(box["container"].Int());
  EXPECT_EQ(container["type"].text, "poisonbox");
  EXPECT_GT(container["center"][0].Num(), 560.0);  // it was pushed from 520
  for (const JsonValue& liquid : box["particles"].items) {
    const double x = liquid["p"][0].Num(), y = liquid["p"][1].Num();
    EXPECT_GT(x, container["min"][0].Num() - 4.0);
    EXPECT_LT(x, container["max"][0].Num() + 4.0);
    EXPECT_GT(y, container["min"][1].Num() - 4.0);
    EXPECT_LT(y, container["max"][1].Num() + 4.0);
    EXPECT_EQ(liquid["type"].text, "poison");
  }
}

// The portal puzzle solved by both players: player 2 holds the switch while player 1 goes through,
// player 1 holds the far switch, player 2 follows, and both reach the goal.
TEST(WaterLevels, ThePortalPuzzleTakesBothPlayers) {
  const std::string solution =
      "10 key down 30\n36 key up 30\n"  // player 2 rolls left onto the switch
      "40 key down 205\n"               // player 1 rolls right through the portal
      "300 key down 32\n";              // player 2 follows once the far switch is held
  {
    ShippedLevelRun run;
    run.Play("world_9.lvl", 100, "10 key down 205\n");  // player 1 alone: the portal is shut
    EXPECT_EQ(run.World()["portals"][0]["connected"].Int(), 0);
  }
  {
    ShippedLevelRun run;
    run.Play("world_9.lvl", 900, solution);
    EXPECT_GT(run.PlayerBody(0)["center"][0].Num(), 2600.0);
    EXPECT_GT(run.PlayerBody(1)["center"][0].Num(), 2600.0);
    EXPECT_TRUE(run.HasMessage("Both through - on to the next level"));
    EXPECT_EQ(run.World()["portals"][0]["connected"].Int(), 2);  // held open by the far switch
  }
}

}  // namespace
}  // namespace tandem
