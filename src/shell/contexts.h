#pragma once

#include "frontend/editor_context.h"
#include "frontend/frontend_context.h"
#include "gameplay/player_control.h"
#include "gameplay/weather.h"
#include "gui/window.h"
#include "level/level_writer.h"
#include "script/script_context.h"
#include "shell/game.h"
#include "shell/start_play.h"

namespace tandem {

// The narrow views of the game that the lower floors take, filled from the one Game.

inline GuiContext GuiOf(Game& game) { return GuiContext{game.gui, game.platform, game.images}; }

inline LevelSource LevelSourceOf(const Game& game) {
  return LevelSource{game.world, game.level, game.triggers, game.camera};
}

inline PlayerContext PlayersOf(Game& game) {
  return PlayerContext{game.platform,    game.world,  game.camera, game.players, game.sparks,
                       game.effectState, game.random, game.keyMap, &game.pads};
}

inline ScriptContext ScriptOf(Game& game) {
  return ScriptContext{game.platform,
                       game.world,
                       game.camera,
                       game.players,
                       game.level,
                       game.triggers,
                       game.board,
                       game.script,
                       game.weather.choice,
                       game.effectState,
                       game.random,
                       game.gui,
                       game.shell.levelPath,
                       game.shell.levelDirectory,
                       [&game] { RestartLevel(game); }};
}

inline WeatherContext WeatherOf(Game& game) {
  return WeatherContext{game.weather, game.effectState, game.world,
                        game.camera,  game.random,      game.images.effectBase};
}

inline FrontendContext FrontendOf(Game& game) {
  return FrontendContext{game.platform,
                         game.world,
                         game.camera,
                         game.display,
                         game.gui,
                         game.images,
                         game.keyMap,
                         game.settings,
                         game.board,
                         game.menu,
                         game.effectState,
                         game.random,
                         game.shell.levelDirectory,
                         game.shell.levelPath,
                         game.shell.menuAction,
                         [&game] { ClearWorld(game); }};
}

inline EditorContext EditorOf(Game& game) {
  const FrontendContext frontend{game.platform,
                                 game.world,
                                 game.editor.view,
                                 game.display,
                                 game.gui,
                                 game.images,
                                 game.keyMap,
                                 game.settings,
                                 game.board,
                                 game.menu,
                                 game.effectState,
                                 game.random,
                                 game.shell.levelDirectory,
                                 game.editor.browserPath,
                                 game.editor.browserAction,
                                 [&game] { ClearWorld(game); }};
  return EditorContext{frontend,     game.camera,   game.level,
                       game.triggers, game.editor,
                       [&game](const std::string& path) { return LoadLevel(game, path); }};
}

}  // namespace tandem
