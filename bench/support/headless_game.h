/*
 * Sets up, in one constructor, a game a benchmark can drive with no window, going from platform to
 * screen, game, world entity and images in that order.
 */
#pragma once

#include <memory>

#include "physics/world.h"
#include "platform/backend/backends.h"
#include "render/image_registry.h"
#include "shell/game.h"

namespace tandem::bench {

// A game on the headless software renderer at 1280 x 1024 with every image loaded.
struct HeadlessGame {
  // Declared before game so that it outlives it: members are destroyed in reverse order, and the
  // Game is built on *platform.
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Game> game;

  HeadlessGame() {
    HeadlessOptions options;
    options.dataDirectory = TANDEM_GAMEDATA_DIR;
    platform = CreateHeadlessPlatform(options);
    platform->OpenScreen(1280, 1024, false, "bench");
    game = std::make_unique<Game>(*platform, 1);
    InitWorldEntity(game->sim.world);
    LoadImages(*platform, game->images);
    LoadEffectImages(*platform, game->images, 50);
    LoadLightImages(*platform, game->images, 100);
    LoadGuiImages(*platform, game->images, 150, 1280, 1024);
  }
};

}  // namespace tandem::bench
