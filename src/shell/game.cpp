#include "shell/game.h"

#include "platform/platform.h"

namespace tandem {

Game::Game(Platform& platformIn, uint64_t seed) : platform(platformIn), random(seed) {
  world.random = &random;
  world.messageBox = [this](const std::string& title, const std::string& text) {
    platform.MessageBox(title, text);
  };
}

void ClearWorld(Game& game) {
  game.level.regions.clear();
  game.triggers.Clear();
  game.board.tips.clear();
  game.board.limitsReported = 0;
  game.script.timers.clear();
  game.script.variables.Clear();
  game.level.markers.clear();
  game.effectState.buffs.Clear();
  game.effectState.trails.Clear();
  ClearWorldTables(game.world);
  game.level.lights.clear();
}

}  // namespace tandem
