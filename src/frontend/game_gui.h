#pragma once

#include "gui/window.h"
#include "shell/game.h"

namespace tandem {

// The window manager's view of the game.
inline GuiContext GuiOf(Game& game) { return GuiContext{game.gui, game.platform, game.images}; }

}  // namespace tandem
