#pragma once

#include <functional>
#include <string>

#include "frontend/menu_action.h"
#include "frontend/menu_scene.h"
#include "frontend/settings.h"
#include "gameplay/camera.h"
#include "gameplay/effect_state.h"
#include "gameplay/key_map.h"
#include "gui/window.h"
#include "level/best_times.h"
#include "physics/world.h"
#include "render/display_switches.h"
#include "render/image_registry.h"
#include "script/messages.h"

namespace tandem {

class Platform;

// What the menu, the level browser and the settings reach. The shell fills it from the game.
struct FrontendContext {
  Platform& platform;
  World& world;
  Camera& camera;
  DisplaySwitches& display;
  Gui& gui;
  ImageRegistry& images;
  KeyMap& keyMap;
  Settings& settings;
  MessageBoard& board;
  MenuScene& menu;
  EffectState& effectState;
  Random& random;
  std::string& levelDirectory;
  std::string& levelPath;
  MenuAction& menuAction;
  // Empties the scene for the menu or the editor: the World and everything that lives with a
  // level, the windows, the mouse button and the menu action.
  std::function<void()> resetForMenu;
  const BestTimes& bestTimes;  // shown beside the levels in the browser
};

// The window manager's view of the front end.
inline GuiContext GuiOf(const FrontendContext& ctx) {
  return GuiContext{ctx.gui, ctx.platform, ctx.images};
}

}  // namespace tandem
