#pragma once

namespace tandem {

struct Player;
struct World;

// Bind player 1 (the entity of type "player") or player 2 ("player2") to the loaded level: the
// last body of the type, a spin for every body of the type, the first two world-owned diagonals
// starting at the body, and a new inert grab constraint between the body's particles 1 and 2.
// False when there is no such body, it has fewer than two diagonals, or no grab can be built.
bool FindPlayer1(World& world, Player& player1);
bool FindPlayer2(World& world, Player& player2);

}  // namespace tandem
