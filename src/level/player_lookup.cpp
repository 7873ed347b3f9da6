#include "level/player_lookup.h"

#include "level/level_reader.h"
#include "physics/construction.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace tandem {

namespace {

bool FindPlayer(World& world, Player& player, const std::string& type) {
  bool found = false;
  for (int k = 1; k <= world.entityCount; ++k) {
    if (world.entities[k].type != type) continue;
    found = true;
    player.entity = k;
    AddSpin(world, &world.entities[k], 0.0f);
    player.spinIndex = static_cast<int32_t>(world.spins.size()) - 1;
  }
  if (!found) return false;

  Entity& body = world.entities[player.entity];
  int diagonals = 0;
  for (int k = 1; k <= world.constraintCount && diagonals < 2; ++k) {
    Constraint& c = world.constraints[k];
    if (c.parent == nullptr || c.parent->id != kWorldEntityId) continue;
    if (c.p1 == nullptr || c.p1->parent == nullptr || c.p1->parent->id != body.id) continue;
    (diagonals == 0 ? player.diagonal1 : player.diagonal2) = &c;
    ++diagonals;
  }
  // Steering writes outline sides 1 to 4 and the repair reads corners 1 to 4: a body with fewer
  // of either (or without room for the grab constraint) cannot be played.
  if (diagonals < 2 || body.particleCount < 4 || body.constraintCount < 4) return false;
  Constraint* grab = CreateConstraint(world, &world.WorldEntity(), body.P(1), body.P(2), 0.0f);
  if (grab == nullptr) return false;
  player.grab = grab;
  return true;
}

}  // namespace

bool FindPlayer1(Game& game) { return FindPlayer(game.world, game.players[0], "player"); }

bool FindPlayer2(Game& game) { return FindPlayer(game.world, game.players[1], "player2"); }

void RestartLevel(Game& game) {
  if (!game.platform.Files().OpenLines(game.shell.levelPath).IsOpen()) return;
  LoadLevel(game, game.shell.levelPath);
  if (!FindPlayer1(game)) {
    game.platform.MessageBox("Error", "no player found !");
    Shutdown(game);
  }
  if (!FindPlayer2(game)) {
    game.platform.MessageBox("Error", "no player2 found !");
    Shutdown(game);
  }
}

std::string LoadPlayableLevel(Game& game, const std::string& path) {
  if (!LoadLevel(game, path)) return "Map Not found !";
  if (!FindPlayer1(game)) return "player 1 Not found !";
  if (!FindPlayer2(game)) return "player 2 Not found !";
  return "";
}

}  // namespace tandem
