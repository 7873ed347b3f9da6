#pragma once

#include <list>
#include <string>
#include <vector>

#include "level/level_test_support.h"
#include "level/trigger.h"
#include "script/actions.h"
#include "script/conditions.h"
#include "shell/contexts.h"
#include "shell/game.h"

namespace tandem::testing {

// A game on the fake platform with one running trigger, for running actions and conditions.
struct ScriptFixture : LevelFixture {
  std::list<Trigger>::iterator running;

  ScriptFixture() { MakeRunningTrigger(); }

  void MakeRunningTrigger() {
    NewTrigger(game.sim.triggers);
    running = game.sim.triggers.current;
  }
  ActionResult Act(const std::string& action) { return RunAction(ScriptOf(game), running, action); }
  bool Holds(const std::string& condition) {
    ConditionState state{game.sim.world, game.sim.script.variables, game.sim.board,
                         game.sim.effectState, game.sim.camera.mouseWorld};
    return TestCondition(state, condition);
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const Message& m : game.sim.board.messages) texts.push_back(m.text);
    return texts;
  }
  // Both player bodies, so that a level loaded by an action can be played.
  static std::string Players() {
    return PlayerBoxLines("player", 2, 1, 100, 200) + PlayerBoxLines("player2", 3, 5, 300, 200);
  }
};

// Body 5 at the origin; body 6 movable, its particles 100, 149, 151 and 0 away; static body 7.
inline constexpr const char* kBlastLevel =
    "Entity(1.000000,1.000000,5,bomb)\r\n"
    "Entity(1.000000,1.000000,6,box)\r\n"
    "Entity(0.000000,1.000000,7,wall)\r\n"
    "Particle(10,0,10,0,0.0,0.0,1,5,0)\r\n"
    "Particle(100,0,100,0,0.0,0.0,2,6,0)\r\n"
    "Particle(0,149,0,149,0.0,0.0,3,6,0)\r\n"
    "Particle(0,151,0,151,0.0,0.0,4,6,0)\r\n"
    "Particle(50,0,50,0,0.0,0.0,5,7,0)\r\n"
    "Particle(0,0,0,0,0.0,0.0,6,6,0)\r\n";

}  // namespace tandem::testing
