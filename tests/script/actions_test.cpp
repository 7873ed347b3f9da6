/*
 * Feeds script actions to the interpreter as text and checks what they leave in the simulation:
 * tips, messages, variables, timers, windows, regions, particles and the loaded level. Act runs
 * one action and RunAll a whole trigger, both on the fixture's running trigger. The result matters
 * as much as the effect: kStop means the running trigger is gone and must not be read further,
 * kContinue that the next slot may run. A successful level load replaces the trigger list, so the
 * tests call MakeRunningTrigger after a load before they run further actions.
 */
#include "script/actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "script/script_fixture.h"
#include "script/variables.h"
#include "shell/contexts.h"

namespace tandem {
namespace {

class Actions : public ::testing::Test, public testing::ScriptFixture {
 protected:
  // Fills the slots of the running trigger first and runs them in one go, so a test sees how an
  // early action affects the later ones.
  ActionResult RunAll(const std::vector<std::string>& actions) {
    for (const std::string& a : actions) AddAction(game.sim.triggers, a);
    return RunActions(ScriptOf(game), running);
  }
};

// Only the text behind the first underscore is read as the number. In a_b_2 that is "b_2", which
// has no leading digits and counts as 0, so the next level is a_1. A path without an underscore
// loses its directory too and becomes 1.lvl.
TEST(NextLevelPath, NumberAfterTheFirstUnderscorePlusOne) {
  struct Case {
    const char* path;
    const char* next;
  } cases[] = {
      {"levels\\world_3.lvl", "levels\\world_4.lvl"},
      {"levels\\world_09.lvl", "levels\\world_10.lvl"},
      {"levels\\new.lvl", "1.lvl"},
      {"levels\\a_b_2.lvl", "levels\\a_1.lvl"},
      {"levels\\w_32767.lvl", "levels\\w_-32768.lvl"},  // the number is 16 bits wide
  };
  for (const Case& c : cases) EXPECT_EQ(NextLevelPath(c.path), c.next) << c.path;
}

TEST_F(Actions, VariablesAreSubstitutedAfterTheSplit) {
  EXPECT_EQ(RunAll({"newvar(a,1)", "incvar(a,2)", "createtip(a is var[a],1000,255,255,255)",
                    "newvar(list,x,y)", "createcommandcallback(var[list],50,1,2,3)"}),
            ActionResult::kContinue);
  ASSERT_EQ(game.sim.board.tips.size(), 1u);
  // newvar stores 1 and incvar adds 2 before the third slot is reached, so substitution has to
  // happen when a slot runs and not when the trigger is built.
  EXPECT_EQ(game.sim.board.tips.front().text, "a is 3");
  EXPECT_EQ(game.sim.board.tips.front().life, 1000);

  // createtip's fields 3 to 5 are red, green and blue.
  Act("createtip(coloured,500,10,20,30)");
  const Tip& tip = game.sim.board.tips.back();
  EXPECT_EQ(tip.life, 500);
  EXPECT_EQ(tip.red, 10);
  EXPECT_EQ(tip.green, 20);
  EXPECT_EQ(tip.blue, 30);
  // newvar(list,x,y) stores x; a value never adds fields.
  ASSERT_EQ(game.sim.board.messages.size(), 1u);
  EXPECT_EQ(game.sim.board.messages.front().text, "x");
  // Blue is the last field. If the list had brought in a second field, everything behind it would
  // move by one and blue would be 2.
  EXPECT_EQ(game.sim.board.messages.front().blue, 3);
}

TEST_F(Actions, DeleteThisTriggerStopsBeforeTheNextSlot) {
  EXPECT_EQ(RunAll({"deletethistrigger()", "createtip(never,100,1,1,1)"}), ActionResult::kStop);
  EXPECT_TRUE(game.sim.triggers.list.empty());
  EXPECT_TRUE(game.sim.board.tips.empty());
}

TEST_F(Actions, DeleteTriggerStopsOnlyForTheRunningTriggerOrAnEmptyList) {
  NewTrigger(game.sim.triggers);  // id 1
  NewTrigger(game.sim.triggers);  // id 2
  EXPECT_EQ(Act("deletetrigger(2)"), ActionResult::kContinue);
  EXPECT_EQ(Act("deletetrigger(5)"), ActionResult::kContinue);
  // The fixture's trigger has id 0, so there were three. Id 2 is removed, and id 5 matches nothing
  // and changes nothing.
  EXPECT_EQ(game.sim.triggers.list.size(), 2u);
  EXPECT_EQ(Act("deletetrigger(0)"), ActionResult::kStop);  // the running one
  ASSERT_EQ(game.sim.triggers.list.size(), 1u);
  EXPECT_EQ(game.sim.triggers.list.front().id, 1);
}

// Timer ids need not be unique: the second createtimer(3) adds another timer, and reset and delete
// then act on both timers with that id.
TEST_F(Actions, TimersAreCreatedResetAndDeletedById) {
  RunAll({"createtimer(3)", "createtimer(4)", "createtimer(3)"});
  // A value other than 0 lets a reset timer be told from one that was left alone.
  for (Timer& t : game.sim.script.timers) t.ticks = 9;
  Act("resettimer(3)");
  std::vector<int> ticks;
  for (const Timer& t : game.sim.script.timers) ticks.push_back(t.ticks);
  EXPECT_EQ(ticks, (std::vector<int>{0, 9, 0}));
  Act("deletetimer(3)");
  ASSERT_EQ(game.sim.script.timers.size(), 1u);
  EXPECT_EQ(game.sim.script.timers.front().id, 4);
}

// A switch sets the flag on both players at once. A value other than 1 or 0 leaves the flags as
// they were and posts the usage text instead.
TEST_F(Actions, AbilitySwitchesAcceptOnlyOneOrZero) {
  Act("disableshock(1)");
  Act("disablegrab(1)");
  EXPECT_EQ(game.sim.players[0].shockDisabled, 1);
  EXPECT_EQ(game.sim.players[1].grabDisabled, 1);
  Act("disableshock(2)");
  EXPECT_EQ(game.sim.players[0].shockDisabled, 1);
  EXPECT_EQ(game.sim.players[1].shockDisabled, 1);
  Act("disablegrab(0)");
  EXPECT_EQ(game.sim.players[0].grabDisabled, 0);
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{"ability shock disabled!", "ability grab disabled!",
                                      "disableshock(1/0) -> parameter has to be 1 or 0",
                                      "ability grab enabled!"}));
  // Confirmations are greenish. The refused call is the third message, hence the step of 2 to
  // reach the red one.
  EXPECT_EQ(game.sim.board.messages.front().green, 150);
  EXPECT_EQ(std::next(game.sim.board.messages.begin(), 2)->red, 255);
}

// The name is lowered before the lookup, so the report shows createtipp and not the spelling in
// the script.
TEST_F(Actions, UnknownNamesAreReportedAndNamelessActionsIgnored) {
  Act("CreateTipp(x)");
  Act("deletethistrigger");  // written without "()": no name
  Act("");
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"unknown action : createtipp"}));
  // The trigger is still there, so the text without parentheses was not carried out as a deletion.
  EXPECT_EQ(game.sim.triggers.list.size(), 1u);
}

TEST_F(Actions, InfoWindowsStackDownTheRightEdge) {
  game.sim.camera.screenWidth = 1024;
  Act("createinfowindow(First)");
  // This action names no window. Called between the two creations it fills the first one, and the
  // second keeps its empty label.
  Act("setwindowtext(hello)");
  Act("createinfowindow(Second)");
  ASSERT_EQ(game.sim.gui.windows.size(), 2u);
  const Window& first = game.sim.gui.windows.front();
  const Window& second = game.sim.gui.windows.back();
  EXPECT_EQ(first.x, 1024 - 6 - 160);
  EXPECT_EQ(first.y, 16);
  EXPECT_EQ(second.y, 16 + 102);
  // infoWindowY holds the top of the next window: 16, then 118, now 220. The step of 102 leaves 22
  // pixels beyond the window height of 80.
  EXPECT_EQ(game.sim.script.infoWindowY, 16 + 2 * 102);
  EXPECT_EQ(first.width, 150);
  EXPECT_EQ(first.height, 80);
  EXPECT_EQ(first.title, "First");
  EXPECT_EQ(first.closeState, -1);
  EXPECT_EQ(first.minimiseState, -1);
  EXPECT_EQ(first.maximiseState, -1);
  ASSERT_EQ(first.labels.size(), 1u);
  EXPECT_EQ(first.labels[0].text, "hello");
  EXPECT_EQ(first.labels[0].x, 5);
  EXPECT_EQ(first.labels[0].y, 40);
  ASSERT_EQ(second.labels.size(), 1u);
  EXPECT_EQ(second.labels[0].text, "");
  EXPECT_EQ(game.sim.gui.activeWindow, nullptr);
}

// Every load that succeeds returns kStop, because the trigger that asked for it belonged to the
// old level. A load that fails leaves the path and the triggers alone, and the script goes on.
TEST_F(Actions, LevelLoadsStopAndMissingFilesOnlyReport) {
  WriteFile("levels\\world_4.lvl", Players() + "NewTrigger\r\nAction(newvar(x,1))\r\n");
  WriteFile("levels\\next.lvl", Players());
  game.sim.progress.levelPath = "levels\\world_3.lvl";

  EXPECT_EQ(Act("loadworld(nothere.lvl)"), ActionResult::kContinue);
  EXPECT_EQ(Act("restartlevel()"), ActionResult::kContinue);  // world_3 does not exist
  EXPECT_EQ(Act("startnextworld()"), ActionResult::kStop);
  EXPECT_EQ(game.sim.progress.levelPath, "levels\\world_4.lvl");
  EXPECT_EQ(game.sim.players[1].entity, 2);
  ASSERT_EQ(game.sim.triggers.list.size(), 1u);
  // Action slots count from 1, so this is the first action in the file.
  EXPECT_EQ(game.sim.triggers.list.front().actions[1], "newvar(x,1)");

  // The load has replaced the trigger list, so the fixture needs a new running trigger before the
  // next action.
  MakeRunningTrigger();
  EXPECT_EQ(Act("startnextworld()"), ActionResult::kContinue);  // no world_5
  EXPECT_EQ(game.sim.progress.levelPath, "levels\\world_4.lvl");
  EXPECT_EQ(Act("loadworld(next.lvl)"), ActionResult::kStop);
  EXPECT_EQ(game.sim.progress.levelPath, "levels\\next.lvl");
  MakeRunningTrigger();
  // Changed in memory only: the type can become "player" again only if restartlevel reads the
  // level anew.
  game.sim.world.entities[1].type = "moved";
  EXPECT_EQ(Act("restartlevel()"), ActionResult::kStop);
  EXPECT_EQ(game.sim.world.entities[1].type, "player");

  // Three loads failed but only two reported: restartlevel fails without a message. The first
  // message was posted before the successful loads, so loading keeps the board.
  ASSERT_EQ(game.sim.board.messages.size(), 2u);
  EXPECT_EQ(game.sim.board.messages.front().text, "levels\\nothere.lvl not loaded...");
  EXPECT_EQ(game.sim.board.messages.front().life, 1000);
  EXPECT_EQ(game.sim.board.messages.back().text, "levels\\world_5.lvl not loaded.");
  EXPECT_EQ(game.sim.board.messages.back().life, 200);
  EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(Actions, SaveMomentanLevelWritesTheLevelToContinueWith) {
  game.sim.progress.levelPath = "levels\\world_2.lvl";
  Act("savemomentanlevel()");
  EXPECT_EQ(dir.Read("level.ini"), "Level(levels\\world_2.lvl)");
}

TEST_F(Actions, WeatherChoiceAndPortals) {
  ASSERT_TRUE(LoadText("Portal(0,0,0,100,1,0)\r\nPortal(200,0,200,100,2,0)\r\n"));
  MakeRunningTrigger();
  // Portals are named by the fifth field of their line. The link runs one way, from portal 1 to
  // portal 2, and an unknown id such as 9 links nothing.
  RunAll({"weather(snow)", "weatherbg(10,20,70000)", "connectportal(1,2)", "connectportal(9,1)"});
  EXPECT_EQ(game.sim.weather.choice.weatherName, "snow");
  EXPECT_EQ(game.sim.weather.choice.targetGreen, 20);
  // The colour is stored in 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(game.sim.weather.choice.targetBlue, static_cast<int16_t>(70000));
  EXPECT_EQ(game.sim.world.portals.front().connected, &game.sim.world.portals.back());
  EXPECT_EQ(game.sim.world.portals.back().connected, nullptr);
}

// Field one is the entity's id, not its slot: id 5 is entities[1]. The blast starts at that
// entity's centre and moves particles up to 150 away.
TEST_F(Actions, ExplodePushesByStrengthOverTheRootOfTheDistance) {
  ASSERT_TRUE(LoadText(testing::kBlastLevel));
  MakeRunningTrigger();
  World& world = game.sim.world;
  world.entities[1].center = {0, 0};
  Act("explode(5,100)");
  EXPECT_EQ(world.particles[1].p.x, 10.0);  // the bomb's own particle
  EXPECT_EQ(world.particles[2].p.x, 110.0);  // 100 / sqrt(100) = 10
  // The old position stays behind, so the push of 10 becomes speed and not just a jump.
  EXPECT_EQ(world.particles[2].oldp.x, 100.0);
  EXPECT_EQ(world.particles[3].p.y, 149.0 + 100.0 / std::sqrt(149.0));
  EXPECT_EQ(world.particles[4].p.y, 151.0);  // beyond 150
  EXPECT_EQ(world.particles[5].p.x, 50.0);   // static body
  // The distance is 0 here, and dividing by its root would give no finite position.
  EXPECT_EQ(world.particles[6].p.x, 0.0);    // at the centre: not moved
  EXPECT_EQ(world.particles[6].p.y, 0.0);
  EXPECT_EQ(game.sim.camera.shake, 25);

  Act("explode(99,100)");
  Act("explode(5,2147483647)");  // huge strengths stay finite
  for (int k = 1; k <= world.particleCount; ++k) {
    EXPECT_TRUE(std::isfinite(world.particles[k].p.x) && std::isfinite(world.particles[k].p.y));
  }
}

// Only the direction of the motion counts, not its speed. (3, 4) has length 5, so the unit vector
// is (0.6, 0.8), and a boost of 2.0 adds (1.2, 1.6).
TEST_F(Actions, BoostPushesEveryParticleAlongItsOwnMotion) {
  ASSERT_TRUE(LoadText(testing::kBlastLevel));
  MakeRunningTrigger();
  World& world = game.sim.world;
  world.particles[2].oldp = {97, -4};  // moving by (3, 4)
  Act("boost(6,2.0)");
  EXPECT_EQ(world.particles[2].p.x, 100.0 + 2.0 * 0.6);
  EXPECT_EQ(world.particles[2].p.y, 2.0 * 0.8);
  // Without motion there is no direction to push along, so the particle stays where it is.
  EXPECT_EQ(world.particles[3].p.y, 149.0);  // at rest
}

TEST_F(Actions, RegionsCountEntitiesAndPlaceThem) {
  ASSERT_TRUE(LoadText(std::string(testing::kBlastLevel) + "Region(0,0,200,100,4,)\r\n"));
  MakeRunningTrigger();
  World& world = game.sim.world;
  world.entities[1].center = {10, 10};   // bomb
  world.entities[2].center = {50, 50};   // box
  world.entities[3].center = {199, 99};  // wall, static
  world.entities[3].type = "box";
  // A value no count of these three entities could give, which shows that "all" copies the stored
  // count.
  game.sim.level.regions.front().count = 7;  // from the last region scan
  RunAll({"newvar(n,0)", "newvar(b,0)", "entitysinregion(n,4,ALL)", "entitysinregion(b,4,box)",
          "entitysinregion(b,5,box)", "entitysinregion(missing,4,all)"});
  EXPECT_EQ(FindVariable(game.sim.script.variables, "n")->value, "7");
  // A named type is counted afresh from the centres, static bodies included: the box and the
  // renamed wall at (199, 99), just inside the corner. The unknown region 5 leaves the 2 in place.
  EXPECT_EQ(FindVariable(game.sim.script.variables, "b")->value, "2");

  world.particles[2].oldp = {90, 0};
  Act("setentitypositiontoregion(6,4)");
  // The centre (50, 50) goes to the region's centre (100, 50), keeping the velocity.
  EXPECT_EQ(world.particles[2].p.x, 150.0);
  EXPECT_EQ(world.particles[2].oldp.x, 140.0);
  // Both centres have y = 50, so the shift is (50, 0) and the height does not change.
  EXPECT_EQ(world.particles[3].p.y, 149.0);

  // An entity or a region that does not exist moves nothing.
  std::vector<Vec2> positions;
  for (int k = 1; k <= world.particleCount; ++k) positions.push_back(world.particles[k].p);
  Act("setentitypositiontoregion(99,4)");
  Act("setentitypositiontoregion(6,99)");
  for (int k = 1; k <= world.particleCount; ++k) {
    EXPECT_EQ(world.particles[k].p, positions[k - 1]) << "particle " << k;
  }

  // An entity without particles has no centre: it is never inside a region.
  world.entities[3].particleCount = 0;
  world.entities[3].center = {50, 50};
  Act("entitysinregion(b,4,box)");
  // Down from 2: the renamed wall has a centre inside the region, but it no longer counts.
  EXPECT_EQ(FindVariable(game.sim.script.variables, "b")->value, "1");
}

}  // namespace
}  // namespace tandem
