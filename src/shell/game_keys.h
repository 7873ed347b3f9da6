#pragma once

namespace tandem {

struct Game;

// Player 1's game keys before the steering: F1 trigger debug view, F2 wireframe, F3 textures,
// F4 weather, F5 water; Space saves the level as the one to continue with.
void HandleDisplayKeys(Game& game);

// Return, after player 1's steering: closes every window and restarts the level.
void HandleRestartKey(Game& game);

}  // namespace tandem
