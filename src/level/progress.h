#pragma once

namespace tandem {

struct Game;

// Reads level.ini: the last line named exactly "Level" sets levelPath. False when it cannot be
// opened.
bool ReadProgress(Game& game);

// Writes level.ini as "Level(<levelPath>)" without a line end; when it cannot be written shows
// "error in the level.ini !" and ends the game.
void SaveProgress(Game& game);

}  // namespace tandem
