#pragma once

#include <cstdint>

namespace tandem {

struct Game;

// Plays the recorded solution of levelPath (solutions\<level>.rec) as a replay: the level
// starts as in a fresh run with the recording's seed, and the recording's input steers it instead
// of the player's until the player releases Escape or the level moves on to the next. Then the
// game goes back to the menu with levelPath as it was. Without a readable recording the menu
// shows why.
void WatchSolution(Game& game);

// Puts back what a fresh run holds when its first level starts: the random generator seeded
// with seed, the camera as start-up left it, no effects, sparks, messages, events or pads
// steering, and the start-up weather. A replay then sees the frames of the recorded run.
void ResetForReplay(Game& game, uint64_t seed);

}  // namespace tandem
