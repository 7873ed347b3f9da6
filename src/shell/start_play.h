#pragma once

#include <string>

#include "platform/file_system.h"

namespace tandem {

struct Game;

// Empties the World and every list that lives with a level, gives both players back their
// abilities and builds the level of the file at path. True when the file was opened and read to
// its end; the World is emptied either way.
bool LoadLevel(Game& game, const std::string& path);

// Writes the loaded level in the canonical layout to a game path; says why when it was not.
WriteResult SaveLevel(Game& game, const std::string& path);

// Reloads the level of levelPath (nothing happens when the file cannot be opened) and binds the
// players; a level without them ends the game with an error message box.
void RestartLevel(Game& game);

// The start of play from the menu: loads path and binds both players. Returns "" on success, or
// the failure text for the error window: "Map Not found !", "player 1 Not found !" or
// "player 2 Not found !".
std::string LoadPlayableLevel(Game& game, const std::string& path);

}  // namespace tandem
