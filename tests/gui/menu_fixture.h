#pragma once

#include "frontend/menu_scene.h"
#include "gui_fixture.h"
#include "physics/step_physics.h"
#include "shell/contexts.h"
#include "shell/game.h"

namespace tandem {

// A game on a 1280 x 1024 screen driven frame by frame like the menu loop: the scene update,
// then the window manager, with a scripted mouse.
struct MenuFixture {
  support::TempDir dir;
  ScriptedPlatform platform{dir.Path()};
  Game game{platform, 1};
  bool stepPhysics = true;  // the menu loop steps the world before the scene update

  MenuFixture() {
    game.images.guiScreenWidth = 1280;
    game.images.guiScreenHeight = 1024;
    InitWorldEntity(game.sim.world);
  }

  void Frame(int x, int y, bool left, bool right = false) {
    platform.mouseX = x;
    platform.mouseY = y;
    platform.left = left;
    platform.right = right;
    if (stepPhysics) StepPhysics(game.sim.world);
    UpdateMenuScene(FrontendOf(game));
    GuiContext context = GuiOf(game);
    UpdateWindows(context);
  }

  // Hover, press, hold, release, then idle frames until the double-click timer has run out.
  void Click(int x, int y) {
    Frame(x, y, false);
    Frame(x, y, true);
    Frame(x, y, true);
    Frame(x, y, false);
    for (int k = 0; k < kDoubleClickFrames; ++k) Frame(x, y, false);
  }

  std::string Titles() const {
    std::string titles;
    for (const Window& w : game.sim.gui.windows) titles += (titles.empty() ? "" : ",") + w.title;
    return titles;
  }
};

}  // namespace tandem
