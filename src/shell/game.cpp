#include "shell/game.h"

namespace tandem {

Game::Game(Platform& platformIn, uint64_t seed) : platform(platformIn) {
  sim.world.random.Seed(seed);
  render.random.Seed(seed);
}

}  // namespace tandem
