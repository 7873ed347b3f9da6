/*
 * Seeds both random generators alike and lends the step workers to the world.
 */
#include "shell/game.h"

namespace tandem {

Game::Game(Platform& platformIn, uint64_t seed) : platform(platformIn) {
  sim.world.random.Seed(seed);
  render.random.Seed(seed);
}

void SetPhysicsThreads(Game& game, int threads) {
  // Cleared before the reset, so it never dangles.
  game.sim.world.workers = nullptr;
  game.stepWorkers.reset();
  if (threads < 2) return;
  game.stepWorkers = std::make_unique<StepWorkers>(threads);
  game.sim.world.workers = game.stepWorkers.get();
}

}  // namespace tandem
