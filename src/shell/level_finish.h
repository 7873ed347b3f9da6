#pragma once

#include <string>

namespace tandem {

struct Game;

// The level's triggers move on to next ("startnextworld"): the frames played since the level
// loaded become its best time in besttimes.ini when they beat the one kept, and level.ini names
// next as the level to continue with. Neither happens while a solution is watched (the watch
// ends instead) or in a test play from the editor.
void FinishLevel(Game& game, const std::string& next);

}  // namespace tandem
