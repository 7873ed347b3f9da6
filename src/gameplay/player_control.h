#pragma once

namespace tandem {

struct Game;

// Player 1's frame: the display, level, zoom and camera keys, then steering, jump, shock and grab
// of the body of type "player". Reads the keyboard state the shell polled for this pass.
void UpdatePlayer1(Game& game);

// Player 2's frame: steering, jump, shock and grab of the body of type "player2", and its own keys
// 1 (reverse all motion) and 2 (no gravity for new particles while held). Only when both players
// were found.
void UpdatePlayer2(Game& game);

}  // namespace tandem
