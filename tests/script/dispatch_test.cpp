#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/split_command.h"
#include "script/script_fixture.h"
#include "script/trigger_evaluation.h"
#include "script/variables.h"
#include "shell/contexts.h"

namespace tandem {
namespace {

// A level whose triggers are given as lines; "calls" counts how often a trigger ran its actions.
class Dispatch : public ::testing::Test, public testing::ScriptFixture {
 protected:
  void Load(const std::string& triggers, const std::string& bodies = "") {
    ASSERT_TRUE(LoadText(bodies + triggers));
    NewVar(game.sim.script.variables, "calls", "0");
  }
  int Calls() { return FieldInt(FindVariable(game.sim.script.variables, "calls")->value); }
  std::vector<std::string>& Queue() { return game.sim.script.eventQueue; }
};

TEST_F(Dispatch, TriggersWithoutEventsFollowTheirConditionType) {
  struct Case {
    const char* name;
    std::string lines;
    int calls;  // after three evaluations
  } cases[] = {
      {"or, no conditions", "NewTrigger\r\nAction(incvar(calls,1))\r\n", 3},
      {"and, no conditions",
       "NewTrigger\r\ntriggerconditiontype(and)\r\nAction(incvar(calls,1))\r\n", 0},
      {"AND in capitals", "NewTrigger\r\ntriggerconditiontype(AND)\r\nAction(incvar(calls,1))\r\n",
       0},
      {"and, one of two holds",
       "NewTrigger\r\ntriggerconditiontype(and)\r\nCondition(varvalue(calls,0))\r\n"
       "Condition(varvalue(calls,1))\r\nAction(incvar(calls,1))\r\n",
       0},
      {"or, one of two holds",
       "NewTrigger\r\nCondition(varvalue(calls,0))\r\nCondition(varvalue(calls,1))\r\n"
       "Action(incvar(calls,1))\r\n",
       2},
  };
  for (const Case& c : cases) {
    Load(c.lines);
    for (int k = 0; k < 3; ++k) EvaluateTriggers(ScriptOf(game));
    EXPECT_EQ(Calls(), c.calls) << c.name;
  }
}

TEST_F(Dispatch, TenConditionsWithAndFireOnlyWhenAllHold) {
  std::string lines = "NewTrigger\r\ntriggerconditiontype(and)\r\n";
  for (int k = 0; k < 9; ++k) lines += "Condition(rectsoverlap(0,0,2,2,1,1,3,3))\r\n";
  lines += "Condition(varvalue(calls,0))\r\nAction(incvar(calls,1))\r\n";
  Load(lines);
  EvaluateTriggers(ScriptOf(game));
  EvaluateTriggers(ScriptOf(game));
  EXPECT_EQ(Calls(), 1);
}

TEST_F(Dispatch, EventsAreSeenInTheNextEvaluationOncePerMatchingEvent) {
  Load("NewTrigger\r\nEvent(LEVELSTART())\r\nAction(incvar(calls,1))\r\n"
       "NewTrigger\r\nEvent(leveltime(3))\r\nEvent(leveltime(3))\r\nAction(incvar(calls,10))\r\n"
       "NewTrigger\r\ntriggerconditiontype(and)\r\nEvent(leveltime(5))\r\n"
       "Condition(varvalue(calls,21))\r\nCondition(varvalue(calls,0))\r\n"
       "Action(incvar(calls,100))\r\n");
  std::vector<int> calls;
  for (int k = 1; k <= 6; ++k) {
    EvaluateTriggers(ScriptOf(game));
    calls.push_back(Calls());
  }
  // levelstart() in the 2nd evaluation, leveltime(3) in the 4th (two slots: twice), leveltime(5)
  // in the 6th with one of its two conditions holding.
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 1, 21, 21, 121}));
  EXPECT_EQ(game.sim.script.levelFrame, 6);
  EXPECT_EQ(Queue(), (std::vector<std::string>{"keyboardreleased()", "leveltime(6)"}));

  // Two queued events that both match fire twice.
  Queue() = {"leveltime(3)", "Leveltime(3)"};
  game.sim.script.levelFrame = 0;
  EvaluateTriggers(ScriptOf(game));
  EXPECT_EQ(Calls(), 121 + 2 * 2 * 10);
  EXPECT_EQ(Queue()[1], "levelstart()");
}

TEST_F(Dispatch, TimersTickOncePerEvaluationFromTheirCreation) {
  Load("NewTrigger\r\nEvent(levelstart())\r\nAction(createtimer(4))\r\nAction(createtimer(4))\r\n"
       "NewTrigger\r\nEvent(timer(4,2))\r\nAction(incvar(calls,1))\r\n");
  EvaluateTriggers(ScriptOf(game));
  EvaluateTriggers(ScriptOf(game));  // timers created, ticked to 1 at its end
  EXPECT_EQ(Queue().back(), "timer(4,1)");
  EvaluateTriggers(ScriptOf(game));
  EXPECT_EQ(Calls(), 0);
  EvaluateTriggers(ScriptOf(game));  // sees timer(4,2) twice
  EXPECT_EQ(Calls(), 2);
}

TEST_F(Dispatch, DeletingTriggersEndsOrKeepsTheWalk) {
  Load("NewTrigger\r\nEvent(leveltime(1))\r\nEvent(leveltime(1))\r\n"
       "Action(incvar(calls,1))\r\nAction(deletethistrigger())\r\n"
       "NewTrigger\r\nAction(incvar(calls,10))\r\n");
  EvaluateTriggers(ScriptOf(game));
  EvaluateTriggers(ScriptOf(game));  // the first deletes itself at its first match: the walk ends
  EXPECT_EQ(Calls(), 10 + 1);
  ASSERT_EQ(game.sim.triggers.list.size(), 1u);
  EXPECT_EQ(Queue().back(), "leveltime(2)");

  Load("NewTrigger\r\nAction(deletetrigger(1))\r\nAction(incvar(calls,1))\r\n"
       "NewTrigger\r\nAction(incvar(calls,10))\r\n"
       "NewTrigger\r\nAction(incvar(calls,100))\r\n");
  EvaluateTriggers(ScriptOf(game));  // deleting another trigger keeps the walk on the running one
  EXPECT_EQ(Calls(), 101);
}

TEST_F(Dispatch, ARegionScanCountsAndQueuesCrossings) {
  const std::string bodies =
      testing::PlayerBoxLines("box", 3, 1, 100, 100) +
      testing::PlayerBoxLines("box", 4, 5, 300, 100) +
      "Entity(0.000000,1.000000,7,wall)\r\nParticle(150,150,150,150,0.0,0.0,9,7,0)\r\n"
      "Region(0,0,1000,1000,3,)\r\n"
      "Region(0,0,60,60,8,)\r\n";
  Load("NewTrigger\r\nEvent(entityentersregion(ANY,3))\r\nAction(incvar(calls,1))\r\n"
       "NewTrigger\r\nEvent(entityentersregion(any, 3))\r\nAction(incvar(calls,100))\r\n",
       bodies);
  World& world = game.sim.world;
  world.entities[1].center = {125, 125};  // both boxes moved in from outside
  world.entities[2].center = {325, 125};
  world.entities[3].center = {150, 150};  // static: never counted
  for (int k = 1; k <= 8; ++k) world.particles[k].oldp = {-500, -500};
  EvaluateTriggers(ScriptOf(game));
  EXPECT_EQ(game.sim.level.regions.front().count, 2);
  EXPECT_EQ(Queue()[0], "entityentersregion(3,3)");
  EXPECT_EQ(Queue()[1], "entityentersregion(Any,3)");
  EXPECT_EQ(Queue()[2], "entityentersregion(box,3)");
  EXPECT_EQ(Queue().size(), 6u + 3u);  // with the key event, levelstart() and leveltime(1)
  EvaluateTriggers(ScriptOf(game));
  EXPECT_EQ(Calls(), 2);  // once per queued event; the blank never matches

  // The right edge is outside: a centre moving from maxx - 1 to maxx leaves.
  for (int k = 1; k <= 4; ++k) world.particles[k].oldp = {59, 30};
  world.entities[1].center = {60, 30};
  world.entities[2].center = {-100, -100};
  for (int k = 5; k <= 8; ++k) world.particles[k].oldp = {-100, -100};
  EvaluateTriggers(ScriptOf(game));
  EXPECT_EQ(game.sim.level.regions.back().count, 0);
  EXPECT_EQ(std::vector<std::string>(Queue().begin(), Queue().begin() + 3),
            (std::vector<std::string>{"entityleavesregion(3,8)", "entityleavesregion(any,8)",
                                      "entityleavesregion(box,8)"}));
}

// A movable entity without particles has no centre: inside no region, counted nowhere, and it
// never queues crossings, whatever its stale centre says.
TEST_F(Dispatch, AnEntityWithoutParticlesIsInNoRegion) {
  Load("", "Entity(1.000000,1.000000,5,ghost)\r\nRegion(-10,-10,10,10,3,)\r\n");
  ASSERT_EQ(game.sim.world.entities[1].particleCount, 0);
  for (int frame = 0; frame < 3; ++frame) {
    EvaluateTriggers(ScriptOf(game));
    EXPECT_EQ(game.sim.level.regions.front().count, 0);
    for (const std::string& event : Queue()) {
      EXPECT_EQ(event.find("region"), std::string::npos) << event;
    }
  }
}

TEST_F(Dispatch, ALevelLoadedByAnActionGeneratesItsEventsAtOnce) {
  WriteFile("levels\\b.lvl",
            Players() +
                "NewTrigger\r\nEvent(leveltime(0))\r\nAction(newvar(seen0,1))\r\n"
                "NewTrigger\r\nEvent(levelstart())\r\nAction(newvar(start,1))\r\n");
  Load("NewTrigger\r\nAction(loadworld(b.lvl))\r\nNewTrigger\r\nAction(incvar(calls,1))\r\n");
  EvaluateTriggers(ScriptOf(game));
  EXPECT_EQ(game.sim.progress.levelPath, "levels\\b.lvl");
  EXPECT_EQ(game.sim.script.levelFrame, 0);
  EXPECT_EQ(Queue().back(), "leveltime(0)");
  EvaluateTriggers(ScriptOf(game));
  EXPECT_NE(FindVariable(game.sim.script.variables, "seen0"), nullptr);
  EXPECT_EQ(FindVariable(game.sim.script.variables, "start"), nullptr);
  EvaluateTriggers(ScriptOf(game));
  EXPECT_NE(FindVariable(game.sim.script.variables, "start"), nullptr);
}

}  // namespace
}  // namespace tandem
