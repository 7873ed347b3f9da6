#include "level/player_lookup.h"

#include "gameplay/player.h"
#include "physics/construction.h"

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

bool FindPlayer1(World& world, Player& player1) { return FindPlayer(world, player1, "player"); }

bool FindPlayer2(World& world, Player& player2) { return FindPlayer(world, player2, "player2"); }

}  // namespace tandem
