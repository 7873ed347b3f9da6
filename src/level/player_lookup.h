#pragma once

#include <string>

namespace tandem {

struct Game;

// Bind player 1 (the entity of type "player") or player 2 ("player2") to the loaded level: the
// last body of the type, a spin for every body of the type, the first two world-owned diagonals
// starting at the body, and a new inert grab constraint between the body's particles 1 and 2.
// False when there is no such body, it has fewer than two diagonals, or no grab can be built.
bool FindPlayer1(Game& game);
bool FindPlayer2(Game& game);

// Reloads the level of levelPath (nothing happens when the file cannot be opened) and binds the
// players; a level without them ends the game with an error message box.
void RestartLevel(Game& game);

// The start of play from the menu: loads path and binds both players. Returns "" on success, or
// the failure text for the error window: "Map Not found !", "player 1 Not found !" or
// "player 2 Not found !".
std::string LoadPlayableLevel(Game& game, const std::string& path);

}  // namespace tandem
