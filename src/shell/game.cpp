#include "shell/game.h"

#include "platform/platform.h"

namespace tandem {

Game::Game(Platform& platformIn, uint64_t seed) : platform(platformIn), random(seed) {
  world.random = &random;
  world.messageBox = [this](const std::string& title, const std::string& text) {
    platform.MessageBox(title, text);
  };
}

}  // namespace tandem
