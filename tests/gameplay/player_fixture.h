#pragma once

#include <initializer_list>
#include <string>

#include "gameplay/body_repair.h"
#include "gameplay/player_control.h"
#include "level/level_test_support.h"
#include "level/player_lookup.h"
#include "physics/step_physics.h"
#include "shell/contexts.h"

namespace tandem::testing {

// Scan codes of the bindings used by the tests (those of the shipped keys.ini).
inline constexpr int kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kRShift = 54, kRCtrl = 157;
inline constexpr int kW = 17, kS = 31, kA = 30, kD = 32, kQ = 16, kE = 18;

// Lines of a 50 x 50 box like the level files hold: entity, corners 1..4 clockwise from (x, y),
// outline sides P4-P3, P3-P2, P2-P1, P1-P4 and two diagonals owned by the world entity, with
// particle ids from firstParticle and constraint ids from firstConstraint.
inline std::string BoxLines(const std::string& type, int entityId, int firstParticle,
                            int firstConstraint, int x, int y) {
  const int xs[4] = {x, x + 50, x + 50, x};
  const int ys[4] = {y, y, y + 50, y + 50};
  std::string text = "Entity(1.000000,3.000000," + std::to_string(entityId) + "," + type + ")\r\n";
  for (int k = 0; k < 4; ++k) {
    text += "Particle(" + std::to_string(xs[k]) + "," + std::to_string(ys[k]) + "," +
            std::to_string(xs[k]) + "," + std::to_string(ys[k]) + ",0.000000,1.000000," +
            std::to_string(firstParticle + k) + "," + std::to_string(entityId) + ",0)\r\n";
  }
  const int edges[6][2] = {{3, 2}, {2, 1}, {1, 0}, {0, 3}, {1, 3}, {2, 0}};
  for (int k = 0; k < 6; ++k) {
    text += "Constraint(" + std::to_string(firstParticle + edges[k][0]) + "," +
            std::to_string(firstParticle + edges[k][1]) + ",0.010000," +
            (k < 4 ? "50.000000," : "70.710678,") + std::to_string(firstConstraint + k) + "," +
            (k < 4 ? std::to_string(entityId) : std::string("1")) + ")\r\n";
  }
  return text;
}

// A level on the fake platform with both players standing on a floor at y = 900, a loose box to
// the right of player 1 and the shipped key bindings; frames run in the level loop's order.
struct PlayerFixture : LevelFixture {
  // Player 1 at (100, 850), player 2 at (600, 850), a box of id 4 at (200, 850).
  static std::string DefaultLevel() {
    return BoxLines("player", 2, 1, 1, 100, 850) + BoxLines("player2", 3, 5, 7, 600, 850) +
           BoxLines("box", 4, 9, 13, 200, 850) + "HalfSpace(0,900,1.000000,0.000000,grass)\r\n";
  }

  void BindKeys() {
    const std::pair<const char*, int> bindings[] = {
        {"jump", kUp},   {"slide", kDown}, {"left", kLeft},  {"right", kRight},
        {"shock", kRShift}, {"grab", kRCtrl}, {"jump2", kW},  {"slide2", kS},
        {"left2", kA},   {"right2", kD},   {"shock2", kQ},   {"grab2", kE}};
    for (const auto& [name, code] : bindings) game.keyMap.Set(name, static_cast<int16_t>(code));
  }

  // Loads a level and binds both players; false when either is missing.
  bool Start(const std::string& text = DefaultLevel()) {
    BindKeys();
    game.sim.progress.levelPath = "levels\\test.lvl";
    if (!LoadText(text)) return false;
    return FindPlayer1(game.sim.world, game.sim.players[0]) &&
           FindPlayer2(game.sim.world, game.sim.players[1]);
  }

  void Keys(std::initializer_list<int> held, std::initializer_list<int> released = {}) {
    platform.heldKeys = held;
    platform.releasedKeys = released;
  }

  // One level frame without the renderer: repair, both players, physics.
  void Frame(std::initializer_list<int> held = {}, std::initializer_list<int> released = {}) {
    Keys(held, released);
    RepairPlayerBody(game.sim.world, game.sim.players[0], game.sim.world.random);
    UpdatePlayer1(PlayersOf(game));
    UpdatePlayer2(PlayersOf(game));
    RepairPlayerBody(game.sim.world, game.sim.players[1], game.sim.world.random);
    StepPhysics(game.sim.world);
  }

  Entity& Body(int player) { return game.sim.world.entities[game.sim.players[player].entity]; }
  Entity& EntityWithId(int id) { return *FindEntityById(game.sim.world, id); }
};

}  // namespace tandem::testing
