#pragma once

namespace tandem {

struct Game;

// The Pause key, or Start held on a pad, stops a level and starts it again. Returns false while
// the level stands still: the pass then only shows the last picture dimmed under "paused", so no
// physics, player, trigger, buff, weather or effect step runs and nothing draws from the world.
bool HandlePause(Game& game);

}  // namespace tandem
