#pragma once

#include <string>

namespace tandem {

struct Game;

// Every record of the game state as JSON, under the game's own names.
std::string StateDumpText(Game& game);

// Writes the dump to a host path; false when it cannot be written.
bool WriteStateDump(Game& game, const std::string& hostPath);

}  // namespace tandem
